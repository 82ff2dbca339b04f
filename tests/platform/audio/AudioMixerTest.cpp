/*
 * Checks the mixer's output sample by sample, using clips of constant level so that each expected
 * value is simply level times volume. Voices advance only when Render is called, so the number of
 * samples asked for is the tests' clock. One mixer serves a whole test, and voices left playing
 * would add to later results.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform::Audio {
namespace {

// A clip of constant level, `length` samples at the mixer's rate.
std::shared_ptr<const Clip> Level(float level, int length) {
    return std::make_shared<const Clip>("level", std::vector<float>(static_cast<std::size_t>(length), level));
}

std::vector<float> Render(AudioMixer& mixer, int samples) {
    // The buffer starts at 9, so samples that Render fails to overwrite, or only adds to, stand
    // out.
    std::vector<float> out(static_cast<std::size_t>(samples), 9.0f);
    mixer.Render(out);
    return out;
}

TEST(AudioMixerTest, MixesVoicesAtTheirVolumeUntilTheirClipsEnd) {
    AudioMixer mixer;
    const VoiceId a = mixer.Play(Level(0.5f, 100), {.volume = 0.5f});
    const VoiceId b = mixer.Play(Level(0.2f, 50), {});
    EXPECT_NE(a, b);
    std::vector<float> out = Render(mixer, 60);
    // Voice a gives 0.5 times 0.5 and voice b its full 0.2. By sample 55 b has ended, as its clip
    // has 50 samples.
    EXPECT_FLOAT_EQ(out[10], 0.25f + 0.2f);
    EXPECT_FLOAT_EQ(out[55], 0.25f);
    EXPECT_FALSE(mixer.IsPlaying(b));
    EXPECT_TRUE(mixer.IsPlaying(a));
    out = Render(mixer, 60);
    // Sample 39 here is number 99 overall, the last one of the clip of 100, and the next is
    // silence.
    EXPECT_FLOAT_EQ(out[39], 0.25f);
    EXPECT_FLOAT_EQ(out[40], 0);
    EXPECT_EQ(mixer.playingCount(), 0);

    // Loud voices together are clipped, not wrapped.
    mixer.Play(Level(0.8f, 10), {});
    mixer.Play(Level(0.8f, 10), {});
    EXPECT_FLOAT_EQ(Render(mixer, 5)[0], 1.0f);

    // Id 0 means that nothing plays, for a missing clip as for an empty one.
    EXPECT_EQ(mixer.Play(nullptr, {}), 0u);
    EXPECT_EQ(mixer.Play(Level(1, 0), {}), 0u);
}

TEST(AudioMixerTest, PitchLoopChangeAndStop) {
    AudioMixer mixer;
    // Twice the pitch, half the time.
    const VoiceId fast = mixer.Play(Level(0.5f, 100), {.pitch = 2});
    // At double pitch the 100 samples last for 50, so the voice still plays after 49 and has ended
    // after 51.
    Render(mixer, 49);
    EXPECT_TRUE(mixer.IsPlaying(fast));
    Render(mixer, 2);
    EXPECT_FALSE(mixer.IsPlaying(fast));

    const VoiceId looped = mixer.Play(Level(0.5f, 100), {.loop = true});
    std::vector<float> out = Render(mixer, 250);
    EXPECT_FLOAT_EQ(out[249], 0.5f);
    EXPECT_TRUE(mixer.IsPlaying(looped));
    mixer.Change(looped, {.volume = 0.2f, .loop = true});
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.1f);
    mixer.Stop(looped);
    EXPECT_FALSE(mixer.IsPlaying(looped));
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0);

    // Half pitch reads between samples.
    const auto ramp = std::make_shared<const Clip>("ramp", std::vector<float>{0, 1, 0, 0});
    // Output sample 1 falls at position 0.5, halfway between 0 and 1, and output sample 2 at
    // position 1.
    mixer.Play(ramp, {.pitch = 0.5f});
    out = Render(mixer, 4);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    EXPECT_FLOAT_EQ(out[2], 1);

    // Settings that are not numbers play silent or at the normal speed.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The ramp lasts 8 samples at half pitch and only 4 were rendered, so it has to be stopped
    // first.
    mixer.StopAll();
    const VoiceId odd = mixer.Play(Level(0.5f, 10), {.volume = nan, .pitch = nan});
    EXPECT_FLOAT_EQ(Render(mixer, 9)[0], 0);
    Render(mixer, 2);
    EXPECT_FALSE(mixer.IsPlaying(odd)) << "at the normal speed";
}

}  // namespace
}  // namespace Platform::Audio
