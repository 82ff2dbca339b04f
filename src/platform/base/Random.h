#pragma once

// The engine's seedable generator: xorshift128 over four 32-bit words. The same seed, or the same saved state,
// gives the same sequence of draws.
//
// Random::Shared() is the engine's one static generator, seeded from the clock once; the game's seeded level
// generation saves its state, seeds it, and restores it afterwards. Random::Fresh() makes an independent
// generator for picks that must not disturb that sequence. Neither is safe to share between threads.

#include <cstdint>

#include <boost/describe/class.hpp>

#include "platform/base/Math.h"

namespace Platform {

class Random {
public:
    // The whole state: restoring it replays the draws that followed it.
    struct State {
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        bool operator==(const State&) const = default;
    };

    explicit Random(int seed) { InitState(seed); }
    explicit Random(const State& state) : state_(state) {}

    static Random& Shared();
    // Seeded from a high-resolution clock mixed with a counter, so that two made at once differ.
    static Random Fresh();

    // The engine's seeding: s0 = seed, then each word is the previous times 1812433253 plus 1.
    void InitState(int seed);
    const State& state() const { return state_; }
    void state(const State& state) { state_ = state; }

    // The next raw 32-bit draw.
    std::uint32_t NextUInt();
    // In [0, 1], both ends included.
    float value();
    // In [min, max); min when max <= min.
    int Range(int min, int max);
    // In [min, max], both ends included.
    float Range(float min, float max);
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Vector2 insideUnitCircle();

private:
    State state_;
};

BOOST_DESCRIBE_STRUCT(Random::State, (), (s0, s1, s2, s3))

}  // namespace Platform
