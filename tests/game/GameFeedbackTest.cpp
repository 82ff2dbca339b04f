/*
 * Checks sound and vibration through two logs: the clips that the audio system has played and the
 * calls that the vibrator has received. The fixture plays a level to a win or a loss, and the
 * tests then look for exact entries in the logs. Since the logs only grow, a test clears the
 * vibrator's before a step whose calls it wants to see alone. The switches kept by SaveController
 * decide whether entries may appear at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "game/AudioManager.h"
#include "game/SaveController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Resources.h"

namespace TowerGame {
namespace {

using Platform::Audio::AudioSystem;

class GameFeedbackTest : public Testing::GameSceneTest {
protected:
    // The base set-up comes first because it may itself make sounds; clearing afterwards starts
    // each test with an empty log.
    void SetUp() override {
        GameSceneTest::SetUp();
        AudioSystem::Current().ClearPlayed();
    }
    static std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        for (const auto& sound : AudioSystem::Current().played()) names.push_back(sound.clip);
        return names;
    }
    // Matches whole entries, so looking for "3" does not find a pattern that merely contains a 3.
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Plays level 0 to its end: a win, or a loss on the top ring made of obstacles.
    void PlayTo(EndingTypes ending) {
        Load(0);
        ClearObstacles();
        StartPlaying();
        if (ending == EndingTypes::GAMEOVER) {
            Release();
            // The ball gets time to return to bouncing before the ring changes, and then as long
            // again to touch the changed ring before pressing resumes.
            Frames(40);
            MakeRing(*TopRing(), true);
            Frames(40);
        }
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(HoldUntil([&] { return game().endingType != EndingTypes::NONE; }));
        Release();
        ASSERT_EQ(game().endingType, ending);
    }
    // Frames until the vibrator is cancelled; their length in seconds.
    float SecondsUntilCancel() {
        vibrator().calls.clear();
        int frames = 0;
        // The check that finds the cancel is not counted, because the first condition ends the
        // expression. Without a cancel the count stops at 601, about 10 seconds, which is far from
        // both expected lengths.
        FramesUntil([&] { return Has(vibrator().calls, "cancel") || ++frames > 600; });
        return static_cast<float>(frames) * Platform::Testing::kFrameTime;
    }
};

TEST_F(GameFeedbackTest, BouncesBreaksAndEndsSoundAndVibrateWhileTheirSwitchesAreOn) {
    Frames(60);
    EXPECT_TRUE(Has(Sounds(), "Jump"));
    EXPECT_TRUE(Has(vibrator().calls, "3"));

    vibrator().calls.clear();
    PlayTo(EndingTypes::COMPLETE);
    EXPECT_TRUE(Has(Sounds(), "Break"));
    EXPECT_TRUE(Has(Sounds(), "Success"));
    EXPECT_TRUE(Has(vibrator().calls, "10"));
    EXPECT_TRUE(Has(vibrator().calls, "pattern 500,100,150,400,100,150,400,100 repeat 1"));
    // This comes after the checks on the log because the helper clears it. The pattern repeats
    // until the cancel, so the time measured here is the length of the vibration.
    EXPECT_NEAR(SecondsUntilCancel(), 4, 2 * Platform::Testing::kFrameTime);

    vibrator().calls.clear();
    PlayTo(EndingTypes::GAMEOVER);
    EXPECT_TRUE(Has(Sounds(), "Lose"));
    EXPECT_TRUE(Has(vibrator().calls, "pattern 600,300,600,300 repeat 1"));
    EXPECT_NEAR(SecondsUntilCancel(), 3, 2 * Platform::Testing::kFrameTime);

    // A level load cancels whatever vibrates.
    vibrator().calls.clear();
    Load(0);
    EXPECT_TRUE(Has(vibrator().calls, "cancel"));
}

TEST_F(GameFeedbackTest, WithTheSwitchesOffNothingSoundsOrVibratesButAPauseStillCancels) {
    SaveController::SetMusicState(false);
    SaveController::SetVibrationState(false);
    vibrator().calls.clear();
    PlayTo(EndingTypes::COMPLETE);
    // Five seconds outlast the 4 second vibration of a win and the 3 seconds of a loss, so a
    // cancel at their end would show up in the log.
    Frames(300);
    PlayTo(EndingTypes::GAMEOVER);
    Frames(300);
    EXPECT_EQ(Sounds(), std::vector<std::string>{});
    EXPECT_EQ(vibrator().calls, std::vector<std::string>{}) << "not even a level load's cancel";

    // The scene's start sound too.
    Platform::GameObject::Create("Sounds")->AddComponent<AudioManager>([](AudioManager& audio) {
        // The callback fills in the component as it is added, so the start sound and its clip are
        // in place before the frames below run.
        audio.playOnStart = "Jump";
        Sound jump;
        jump.Name = "Jump";
        jump.Clip = Platform::Resources::Load<Platform::AudioClip>("Sounds/Jump");
        audio.sounds.push_back(jump);
    });
    Frames(2);
    EXPECT_EQ(Sounds(), std::vector<std::string>{});

    engine().SendApplicationPause(true);
    // Comparing the whole log shows that the pause cancels exactly once, even with vibration
    // switched off.
    EXPECT_EQ(vibrator().calls, std::vector<std::string>{"cancel"});
}

TEST_F(GameFeedbackTest, SoundsOfOneNameTakeTurnsAtRandomAndStopTogether) {
    auto* audio = Platform::GameObject::Create("Sounds")->AddComponent<AudioManager>([](AudioManager& a) {
        for (const char* clip : {"Sounds/Jump", "Sounds/Break"}) {
            Sound sound;
            sound.Name = "Hit";
            sound.Clip = Platform::Resources::Load<Platform::AudioClip>(clip);
            sound.Volume = 0.5f;
            sound.Loop = true;
            a.sounds.push_back(sound);
        }
    });
    for (int i = 0; i < 40; ++i) audio->Play("Hit");
    // An unknown name is ignored: the log must still hold exactly the forty plays above.
    audio->Play("Nothing");
    const auto& played = AudioSystem::Current().played();
    ASSERT_EQ(played.size(), 40u);
    const auto jumps = std::count_if(played.begin(), played.end(), [](const auto& p) { return p.clip == "Jump"; });
    // Both clips share the name "Hit", so a count strictly between 0 and 40 means that each was
    // picked at least once.
    EXPECT_GT(jumps, 0);
    EXPECT_LT(jumps, 40);
    for (const auto& sound : played) {
        EXPECT_TRUE(sound.oneShot) << "once, even when looping";
        EXPECT_EQ(sound.volume, 0.5f);
    }
    // The switch goes off before the stop, so stopping must work while sound is disabled.
    SaveController::SetMusicState(false);
    audio->Stop("Hit");
    for (const Sound& sound : audio->sounds) EXPECT_FALSE(sound.Source->isPlaying());
}

}  // namespace
}  // namespace TowerGame
