#include "platform/audio/AudioSource.h"

#include "platform/engine/GameObject.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace Platform::Testing {
namespace {

class AudioSourceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        audio().ClearPlayed();
    }
    Audio::AudioSystem& audio() { return Audio::AudioSystem::Current(); }
};

std::shared_ptr<const Audio::AudioClip> Clip(const char* name, float seconds) {
    const Audio::SynthLayer tone{.duration = seconds};
    return Audio::SynthesizeClip(name, std::span(&tone, 1));
}

TEST_F(AudioSourceTest, PlaysOnAwakeAndEndsInSimulatedTime) {
    auto* music = GameObject::Create("music")->AddComponent<AudioSource>([](AudioSource& s) {
        s.SetClip(Clip("Music", 0.5f));
        s.SetVolume(0.4f);
    });
    auto* quiet = GameObject::Create("quiet")->AddComponent<AudioSource>([](AudioSource& s) {
        s.SetClip(Clip("Jump", 0.1f));
        s.SetPlayOnAwake(false);
    });
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    ASSERT_EQ(audio().played().size(), 1u);
    EXPECT_EQ(audio().played()[0], (Audio::PlayedSound{"Music", 0.4f, 1, false, false}));

    quiet->SetPitch(2);
    quiet->PlayOneShot(quiet->clip(), 0.5f);
    EXPECT_EQ(audio().played().back(), (Audio::PlayedSound{"Jump", 0.5f, 2, false, true}));
    // Thirty frames are half a second: the clip of 0.5 s ends with them.
    Frames(29);
    EXPECT_TRUE(music->isPlaying());
    Frames(2);
    EXPECT_FALSE(music->isPlaying());

    music->SetLoop(true);
    music->Play();
    Frames(60);
    EXPECT_TRUE(music->isPlaying());
    Object::Destroy(music->gameObject());
    Frame();
    EXPECT_EQ(audio().mixer().playingCount(), 0);
}

}  // namespace
}  // namespace Platform::Testing
