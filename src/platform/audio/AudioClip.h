#pragma once

// A sound as an engine asset: what audio sources play, and what Resources loads by path. There are no sound
// files: clips are synthesised in code and registered under their paths.
//
//     static const auto jump = AudioClip::Register("Sounds/Jump", {{.frequency = 300, .endFrequency = 600}});
//     source->SetClip(Resources::Load<AudioClip>("Sounds/Jump"));

#include "platform/audio/Clip.h"
#include "platform/engine/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class AudioClip final : public Object {
public:
    explicit AudioClip(std::shared_ptr<const Audio::Clip> clip);

    // Registers a clip synthesised from the layers on first load; its name is the last part of the path.
    static std::uint64_t Register(std::string path, std::vector<Audio::SynthLayer> layers);

    const std::shared_ptr<const Audio::Clip>& clip() const noexcept { return clip_; }
    // In seconds.
    float length() const { return clip_->length(); }
    int samples() const { return clip_->samples(); }
    int frequency() const { return clip_->frequency(); }
    int channels() const { return 1; }

private:
    std::shared_ptr<const Audio::Clip> clip_;
};

}  // namespace Platform
