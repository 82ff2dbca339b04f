/*
 * Checks audio sources on game objects against the engine's headless audio system. Each test
 * registers synthetic clips in Resources, hands them to AudioSource components and steps simulated
 * frames. The results are read back from the list of played sounds and from the mixer, so a clip's
 * end depends on frames run and not on real time.
 */
#include "platform/audio/AudioSource.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace Platform::Testing {
namespace {

class AudioSourceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The tests count and index played() from zero, so entries from earlier sounds must be
        // gone.
        audio().ClearPlayed();
    }
    Audio::AudioSystem& audio() { return Audio::AudioSystem::Current(); }
};

// A tone registered under Sounds/<name> for one test.
class RegisteredClip {
public:
    // path_ is declared before id_ and so is set first; Register reads it. Swapping the two
    // members would pass it an unbuilt string.
    RegisteredClip(const std::string& name, float seconds)
        : path_("Sounds/" + name), id_(AudioClip::Register(path_, {{.duration = seconds}})) {}
    ~RegisteredClip() { Resources::Unregister(id_); }
    AudioClip* Load() const { return Resources::Load<AudioClip>(path_); }

private:
    std::string path_;
    std::uint64_t id_;
};

TEST_F(AudioSourceTest, ClipsLoadByPath) {
    const RegisteredClip jump("Jump", 0.25f);
    AudioClip* clip = jump.Load();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Jump");
    EXPECT_FLOAT_EQ(clip->length(), 0.25f);
    EXPECT_EQ(clip->frequency(), Audio::kSampleRate);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Jump"), clip);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/None"), nullptr);
}

TEST_F(AudioSourceTest, PlaysOnAwakeAndEndsInSimulatedTime) {
    const RegisteredClip musicClip("Music", 0.5f);
    const RegisteredClip jumpClip("Jump", 0.1f);
    auto* music = GameObject::Create("music")->AddComponent<AudioSource>([&](AudioSource& s) {
        s.SetClip(musicClip.Load());
        s.SetVolume(0.4f);
    });
    auto* quiet = GameObject::Create("quiet")->AddComponent<AudioSource>([&](AudioSource& s) {
        s.SetClip(jumpClip.Load());
        s.SetPlayOnAwake(false);
    });
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    ASSERT_EQ(audio().played().size(), 1u);
    EXPECT_EQ(audio().played()[0], (Audio::PlayedSound{"Music", 0.4f, 1, false, false}));

    quiet->SetPitch(2);
    quiet->PlayOneShot(quiet->clip(), 0.5f);
    // The source's volume was left alone, so the one-shot's scale of 0.5 is recorded unchanged,
    // with the pitch set just before.
    EXPECT_EQ(audio().played().back(), (Audio::PlayedSound{"Jump", 0.5f, 2, false, true}));
    // Thirty frames are half a second: the clip of 0.5 s ends with them.
    Frames(29);
    EXPECT_TRUE(music->isPlaying());
    // 31 frames in all, about 0.517 s, which leaves a frame of margin on either side of the clip's
    // end.
    Frames(2);
    EXPECT_FALSE(music->isPlaying());

    music->SetLoop(true);
    music->Play();
    // One second is twice the clip's length, so only the loop can keep it playing.
    Frames(60);
    EXPECT_TRUE(music->isPlaying());
    Object::Destroy(music->gameObject());
    Frame();
    EXPECT_EQ(audio().mixer().playingCount(), 0);
}

}  // namespace
}  // namespace Platform::Testing
