/*
 * Advances a four-word xorshift state and derives integers, floats and random points from it.
 * Every draw goes through NextUInt, so the number and order of those calls decide what follows
 * from a given seed; changing either in any method changes all later results.
 */
#include "platform/base/Random.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace Platform {
namespace {

constexpr std::uint32_t kSeedMultiplier = 1812433253u;

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t ClockTicks() {
    return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace

Random& Random::Shared() {
    // Built on the first call; only the low 32 bits of the clock are used.
    static Random shared(static_cast<int>(static_cast<std::uint32_t>(ClockTicks())));
    return shared;
}

Random Random::Fresh() {
    static std::atomic<std::uint64_t> counter{0};
    // The multiplier is odd, so different counter values give different products and calls within
    // one clock tick still differ.
    std::uint64_t mix = ClockTicks() ^ (counter.fetch_add(1, std::memory_order_relaxed) * 0xD1B54A32D192ED03ull);
    const std::uint64_t a = SplitMix(mix);
    const std::uint64_t b = SplitMix(mix);
    State s{static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
            static_cast<std::uint32_t>(b >> 32)};
    // xorshift never leaves the all-zero state.
    if (s == State{}) s.s0 = 1;
    return Random(s);
}

void Random::InitState(int seed) {
    state_.s0 = static_cast<std::uint32_t>(seed);
    // Seed 0 gives s1 = 1, so no seed leads to the all-zero state.
    state_.s1 = state_.s0 * kSeedMultiplier + 1;
    state_.s2 = state_.s1 * kSeedMultiplier + 1;
    state_.s3 = state_.s2 * kSeedMultiplier + 1;
}

std::uint32_t Random::NextUInt() {
    // Uses the oldest word, so it must be computed before the words move down.
    const std::uint32_t t = state_.s0 ^ (state_.s0 << 11);
    state_.s0 = state_.s1;
    state_.s1 = state_.s2;
    state_.s2 = state_.s3;
    state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
    return state_.s3;
}

// Keeps 23 bits, whose largest value is 8388607, so the top draw gives 1.
float Random::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) * (1.0f / 8388607.0f); }

int Random::Range(int min, int max) {
    // An empty range consumes no draw.
    if (max <= min) return min;
    // Widened because max - min can overflow int.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + NextUInt() % span);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Vector3 Random::onUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    // Even heights and angles cover the sphere evenly; fmax guards the root against rounding below
    // zero.
    const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::insideUnitSphere() {
    const Vector3 direction = onUnitSphere();
    // Volume grows with the cube of the radius, hence the cube root.
    return direction * std::cbrt(value());
}

Vector2 Random::insideUnitCircle() {
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    // Area grows with the square of the radius, hence the square root.
    const float r = std::sqrt(value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

}  // namespace Platform
