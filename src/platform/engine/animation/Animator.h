#pragma once

// The animator of a scene object. The system only sets its state: it plays a state, by name or by hash, on a layer
// at a normalized time (0 the state's start, 1 its end) and turns the animator on and off. Headless nothing moves:
// the animator keeps what was played, for tests and for whatever draws it.

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace Platform {

class Animator final : public Behaviour {
public:
    struct PlayRecord {
        int stateNameHash = 0;
        // Empty when the state was played by a hash that was never played by name.
        std::string stateName;
        int layer = -1;
        // Negative infinity: from where the state stands.
        float normalizedTime = 0;
        bool operator==(const PlayRecord&) const = default;
    };

    Animator() = default;
    Animator(const Animator&) = default;

    // The state's hash, as the animator's states are keyed: a CRC-32 of the name's UTF-8 bytes.
    static int StringToHash(std::string_view name);

    void Play(std::string_view stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void Play(int stateNameHash, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());

    // Every play, oldest first.
    const std::vector<PlayRecord>& played() const noexcept { return played_; }

private:
    std::vector<PlayRecord> played_;
    std::vector<std::string> names_;
};

}  // namespace Platform
