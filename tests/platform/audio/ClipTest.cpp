/*
 * Checks synthesized samples by measuring them: sign changes stand for pitch, the largest
 * magnitude for loudness, and sample counts for length and delay. The later tests feed in
 * infinite, negative and NaN values, which must either be refused or end up as samples within -1
 * to 1.
 */
#include "platform/audio/Clip.h"

#include "platform/base/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform::Audio {
namespace {

// Counts sign changes between neighbours in [from, to). Zero counts as positive, so -1, 0, 1 is
// one crossing and not two. A range of fewer than two samples gives 0.
int ZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int count = 0;
    for (std::size_t i = from + 1; i < to; ++i) count += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
    return count;
}

float Peak(const std::vector<float>& s) {
    float peak = 0;
    // With peak as the first argument, std::max keeps it when v is NaN, so a NaN sample does not
    // show up in the result.
    for (const float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

TEST(SynthesizeTest, TonesHaveTheirPitchLengthAndEnvelope) {
    const SynthLayer tone{
        .waveform = Waveform::Sine, .frequency = 441, .endFrequency = 441, .duration = 0.1f, .volume = 0.5f};
    const std::vector<float> s = Synthesize(std::span(&tone, 1));
    ASSERT_EQ(s.size(), 4410u);
    // 44.1 periods cross zero twice each.
    EXPECT_NEAR(ZeroCrossings(s, 0, s.size()), 88, 2);
    EXPECT_NEAR(Peak(s), 0.5f, 0.01f);
    // The envelope starts and ends in silence.
    EXPECT_NEAR(s.front(), 0, 1e-3f);
    EXPECT_NEAR(s.back(), 0, 0.01f);

    const SynthLayer sweep{.frequency = 200, .endFrequency = 800, .duration = 0.2f};
    const std::vector<float> up = Synthesize(std::span(&sweep, 1));
    // If the climb is even, the halves average 350 and 650 Hz, a ratio of about 1.86, well clear
    // of the 1.5 asked for.
    EXPECT_GT(ZeroCrossings(up, up.size() / 2, up.size()), 1.5 * ZeroCrossings(up, 0, up.size() / 2));

    const SynthLayer square{.waveform = Waveform::Square,
                            .frequency = 100,
                            .endFrequency = 100,
                            .duration = 0.1f,
                            .envelope = {.attack = 0, .release = 0}};
    // With no attack or release there is no ramp, so even the first and last samples have full
    // magnitude.
    for (const float v : Synthesize(std::span(&square, 1))) EXPECT_EQ(std::fabs(v), 1.0f);
}

TEST(SynthesizeTest, LayersStartAtTheirDelayAndNoiseRepeatsBySeed) {
    const SynthLayer layers[] = {
        {.frequency = 300, .endFrequency = 300, .duration = 0.1f},
        {.waveform = Waveform::Noise, .frequency = 0, .endFrequency = 0, .duration = 0.05f, .delay = 0.2f},
    };
    const std::vector<float> s = Synthesize(layers);
    // The length is set by the layer that ends last: 0.2 s of delay plus 0.05 s of noise.
    ASSERT_EQ(s.size(), static_cast<std::size_t>(0.25 * kSampleRate));
    // Silence between the two layers.
    EXPECT_EQ(Peak(std::vector<float>(s.begin() + 4500, s.begin() + 8800)), 0);
    EXPECT_GT(Peak(std::vector<float>(s.begin() + 8900, s.end())), 0.5f);

    auto noise = [](std::uint32_t seed, float frequency) {
        const SynthLayer layer{.waveform = Waveform::Noise,
                               .frequency = frequency,
                               .endFrequency = frequency,
                               .duration = 0.05f,
                               .envelope = {.attack = 0, .release = 0},
                               .seed = seed};
        return Synthesize(std::span(&layer, 1));
    };
    EXPECT_EQ(noise(7, 0), noise(7, 0));
    EXPECT_NE(noise(7, 0), noise(8, 0));
    // Held at 441 Hz, each value lasts 100 samples.
    const std::vector<float> rough = noise(7, 441);
    // Samples 10 and 60 fall in the first held value; 50 and 150 fall in the first and second.
    EXPECT_EQ(rough[10], rough[60]);
    EXPECT_NE(rough[50], rough[150]);

    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    for (const SynthLayer bad : {SynthLayer{.duration = -1}, SynthLayer{.duration = kInfinity},
                                 SynthLayer{.delay = kInfinity}, SynthLayer{.endFrequency = kInfinity}}) {
        EXPECT_THROW(Synthesize(std::span(&bad, 1)), ArgumentOutOfRangeException);
    }
}

TEST(SynthesizeTest, DamagedSamplesAreSilence) {
    const SynthLayer layer{.volume = std::numeric_limits<float>::quiet_NaN()};
    const std::vector<float> silent = Synthesize(std::span(&layer, 1));
    // NaN == 0 is false, so this also proves that no NaN is left in the samples.
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float s) { return s == 0; }));
    const Clip clip("damaged",
                    {std::numeric_limits<float>::quiet_NaN(), 2.0f, -std::numeric_limits<float>::infinity()});
    // NaN becomes 0, while values out of range, infinity included, go to the nearer end of -1 to
    // 1.
    EXPECT_EQ(clip.data(), (std::vector<float>{0.0f, 1.0f, -1.0f}));
}

}  // namespace
}  // namespace Platform::Audio
