/*
 * Tests the audio system and the player on top of it, without needing real sound hardware.
 * Headless systems record each Play and move only when Advance is called, which lets clip ends be
 * worked out exactly. The device tests pick SDL's driver through the environment before they
 * create the system, and the guard object puts the old value back afterwards.
 */
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace Platform::Audio {
namespace {

std::shared_ptr<const Clip> Clip(const char* name, float seconds) {
    const SynthLayer tone{.duration = seconds};
    return SynthesizeClip(name, std::span(&tone, 1));
}

// Chooses SDL's audio driver for one test.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) {
        // The value is copied before setenv runs, since that call may invalidate the pointer from
        // getenv.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver() {
        // A variable that was unset must be removed again, which is not the same as setting it to
        // an empty string.
        if (old_) {
            setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::optional<std::string> old_;
};

TEST(AudioSystemTest, HeadlessRecordsWhatPlaysAndKeepsSimulatedTime) {
    auto audio = AudioSystem::CreateHeadless();
    EXPECT_FALSE(audio->hasDevice());
    const VoiceId jump = audio->Play(Clip("Jump", 0.1f), {.volume = 0.5f, .pitch = 1.5f});
    audio->Play(Clip("Break", 0.3f), {.loop = true}, true);
    audio->Play(nullptr, {});
    // A null clip is still recorded, under an empty name, but the count of 1 further down shows
    // that it takes no playing voice.
    const std::vector<PlayedSound> expected = {
        {"Jump", 0.5f, 1.5f, false, false}, {"Break", 1, 1, true, true}, {"", 1, 1, false, false}};
    EXPECT_EQ(audio->played(), expected);

    // 0.1 s at 1.5 times the speed lasts 0.0667 s.
    audio->Advance(0.06f);
    EXPECT_TRUE(audio->IsPlaying(jump));
    audio->Advance(0.01f);
    EXPECT_FALSE(audio->IsPlaying(jump));
    EXPECT_EQ(audio->mixer().playingCount(), 1);
    audio->ClearPlayed();
    EXPECT_TRUE(audio->played().empty());
}

TEST(AudioSystemTest, NoSoundDeviceRunsSilentAndSaysSoOnce) {
    const AudioDriver driver("no-such-driver");
    std::vector<std::string> lines;
    auto audio = AudioSystem::CreateDevice([&](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(audio->hasDevice());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no sound device"), std::string::npos) << lines[0];
    AudioPlayer player(*audio);
    player.SetClip(Clip("Lose", 0.2f));
    player.Play();
    player.Play();
    EXPECT_TRUE(player.isPlaying());
    // Both calls are recorded even with no device, while the message about the missing device is
    // not repeated.
    EXPECT_EQ(audio->played().size(), 2u);
    EXPECT_EQ(lines.size(), 1u);
}

TEST(AudioSystemTest, OpensTheSoundDevice) {
    const AudioDriver driver("dummy");
    auto audio = AudioSystem::CreateDevice([](const std::string& line) { ADD_FAILURE() << line; });
    EXPECT_TRUE(audio->hasDevice());
    // The loop keeps the voice alive however far the device has played by the time of the check.
    const VoiceId voice = audio->Play(Clip("Success", 5), {.loop = true});
    EXPECT_TRUE(audio->IsPlaying(voice));
}

TEST(AudioPlayerTest, PlaysItsClipAndOneShotsAtItsVolumeAndPitch) {
    auto audio = AudioSystem::CreateHeadless();
    auto player = std::make_unique<AudioPlayer>(*audio);
    player->SetClip(Clip("Music", 1));
    player->SetVolume(0.5f);
    player->SetPitch(2);
    player->SetLoop(true);
    EXPECT_FALSE(player->isPlaying());
    player->Play();
    player->Play();
    // The second Play replaces the first voice instead of adding one.
    EXPECT_EQ(audio->mixer().playingCount(), 1);
    player->PlayOneShot(Clip("Jump", 0.1f), 0.5f);
    EXPECT_EQ(audio->mixer().playingCount(), 2);
    // The one-shot's scale multiplies the player's volume: 0.5 times 0.5 gives 0.25.
    EXPECT_EQ(audio->played().back(), (PlayedSound{"Jump", 0.25f, 2, false, true}));

    // The one-shot ends on its own; the looping clip goes on.
    audio->Advance(0.06f);
    EXPECT_EQ(audio->mixer().playingCount(), 1);
    EXPECT_TRUE(player->isPlaying());
    // This reaches the voice already playing. The 1 s clip lasts 0.5 s at pitch 2, and 0.06 s plus
    // 0.5 s runs past that.
    player->SetLoop(false);
    audio->Advance(0.5f);
    EXPECT_FALSE(player->isPlaying());

    player->Play();
    player->PlayOneShot(Clip("Break", 1));
    // Stop silences the one-shot along with the clip.
    player->Stop();
    EXPECT_EQ(audio->mixer().playingCount(), 0);
    player->Play();
    // Destroying the player must end its voice too, as the audio system lives on.
    player.reset();
    EXPECT_EQ(audio->mixer().playingCount(), 0);
}

}  // namespace
}  // namespace Platform::Audio
