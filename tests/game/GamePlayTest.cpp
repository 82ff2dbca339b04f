/*
 * Plays the rules of the game through input: pressing, bouncing, breaking rings, scoring, losing
 * on obstacles, bonus modes and the move between levels. Tests load a level, shape its rings with
 * ClearObstacles or MakeRing, and then step frames with the press held or released until a
 * condition on the game state is met. Those conditions run once per frame, so several of them also
 * count or measure along the way. Limits on time are checked in whole frames, with a few frames of
 * slack.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameSceneFixture.h"
#include "game/PlayerController.h"
#include "game/SaveController.h"
#include "game/StartLevelController.h"
#include "platform/base/Math.h"
#include "platform/engine/Application.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Text.h"
#include "platform/render/scene/Camera.h"
#include "support/TowerPlayer.h"

namespace TowerGame {
namespace {

using Platform::GameObject;
using Platform::Vector3;

class GamePlayTest : public Testing::GameSceneTest {
protected:
    // The top ring becomes all obstacles (or all normal pieces) and the ball bounces until it has touched it so.
    bool BounceOn(bool obstacle) {
        GameObject* ring = TopRing();
        MakeRing(*ring, obstacle);
        auto* ball = game().Player->GetComponent<PlayerController>();
        // Waits for the contact itself, not just for the ring to change: the ball's list must hold
        // this ring together with the wanted obstacle flag. An older entry for the same ring with
        // the other flag does not count.
        return FramesUntil([&] {
            const auto& touched = ball->touchingPlatforms;
            return std::any_of(touched.begin(), touched.end(),
                               [&](const auto& entry) { return entry.first == ring && entry.second == obstacle; });
        });
    }
    int Obstacles() const {
        int found = 0;
        for (const StepReferenceToGame& entry : game().generatedLevelSteps) {
            // Entries with a negative index are not counted as rings of the level, and a step that
            // is already gone leaves an empty pointer.
            if (entry.index < 0 || !entry.step) continue;
            for (int j = 0; j < entry.step->transform()->childCount(); ++j) {
                // The comparison adds 1 for an obstacle piece and 0 for any other.
                found += entry.step->transform()->GetChild(j)->name() == "Platform_1";
            }
        }
        return found;
    }
};

// The level of the game's seed that these tests play: obstacles on many of its rings.
constexpr int kLevel = 6;

TEST_F(GamePlayTest, ALevelIsWonByHoldingOnlyWhileNoObstacleIsUnderTheBall) {
    Load(kLevel, kLevel);
    // Guards the test's meaning: on a tower with few obstacles, a win would not show that
    // releasing in time matters.
    ASSERT_GT(Obstacles(), 10);
    StartPlaying();
    const bool won = FramesUntil(
        [&] {
            // The choice is made anew each frame, before the end of the level is checked, so the
            // press follows the ring that is turning under the ball.
            if (TestSupport::ObstacleNearTheBall(game(), 18)) {
                Release();
            } else {
                Hold();
            }
            return game().endingType != EndingTypes::NONE;
        },
        3000);
    ASSERT_TRUE(won);
    EXPECT_EQ(game().endingType, EndingTypes::COMPLETE);
    EXPECT_TRUE(game().isEnded);
    // A win on level 6 raises the number of passed levels to 7; the test below expects it to stay
    // at 6 after a loss.
    EXPECT_EQ(SaveController::GetPassedLevels(), kLevel + 1);
    EXPECT_GT(game().ScoreValue, 0);
}

TEST_F(GamePlayTest, HoldingThroughTheTowerLosesOnAnObstacle) {
    Load(kLevel, kLevel);
    // Starts from a streak of 2 so that the reset to 0 on a loss can be seen.
    SaveController::SetFinishInRow(2);
    StartPlaying();
    ASSERT_TRUE(HoldUntil([&] { return game().endingType != EndingTypes::NONE; }));
    EXPECT_EQ(game().endingType, EndingTypes::GAMEOVER);
    EXPECT_TRUE(game().isGameEnded);
    // The swap of the ball for its cracked version is looked at one frame after the loss.
    Frame();
    EXPECT_EQ(game().Player, nullptr) << "the ball shattered";
    ASSERT_NE(game().CrackedPlayer, nullptr);
    EXPECT_TRUE(game().levelController->GameOverContainer()->activeInHierarchy());
    EXPECT_EQ(SaveController::GetFinishInRow(), 0);
    EXPECT_EQ(SaveController::GetPassedLevels(), kLevel);
}

TEST_F(GamePlayTest, EveryRingScoresTheLevelsNumberFromOne) {
    const struct {
        int level;
        // A ring is worth the level's index plus one: level 0 gives 1 and level 9 gives 10, so six
        // rings there make 60.
        float perRing;
    } cases[] = {{0, 1}, {9, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Load(c.level);
        ClearObstacles();
        StartPlaying();
        ASSERT_TRUE(HoldUntil([&] { return BrokenRings() >= 6; }));
        // Uses the rings actually broken, since the wait above may end with more than six.
        EXPECT_EQ(game().ScoreValue, c.perRing * static_cast<float>(BrokenRings()));
        EXPECT_EQ(game().scoreValueText->text(), std::to_string(static_cast<int>(game().ScoreValue)));
        Release();
        Frames(10);
    }
}

TEST_F(GamePlayTest, HoldingKeepsTheTopRingAtHeightZeroEvenInFramesWithoutAPhysicsStep) {
    Load(0);
    ClearObstacles();
    StartPlaying();
    int pressedFrames = 0;
    ASSERT_TRUE(HoldUntil([&] {
        // Only frames in which the ball presses on an ordinary ring count; a top piece with
        // another name is left out.
        if (BallDown() && TopRing()->name() == "Step") {
            ++pressedFrames;
            EXPECT_NEAR(TopRing()->transform()->position().y, 0, 1e-4f) << "after " << BrokenRings() << " rings";
        }
        return game().endingType != EndingTypes::NONE;
    }));
    EXPECT_EQ(game().endingType, EndingTypes::COMPLETE);
    // Some frames of a second at 60 frames have no physics step at 50 a second: the ball touches nothing in them.
    EXPECT_GT(pressedFrames, BrokenRings());
}

TEST_F(GamePlayTest, PressingOnAnObstacleLosesOnlyAfterAFifthOfASecondAtTheBounceHeight) {
    Load(0);
    ClearObstacles();
    StartPlaying();
    Release();
    ASSERT_TRUE(BounceOn(true));
    float pressed = 0;
    ASSERT_TRUE(HoldUntil([&] {
        // Only frames with the ball down add up, because the way down from the bounce is not part
        // of the wait.
        if (BallDown()) pressed += Platform::Testing::kFrameTime;
        return game().endingType != EndingTypes::NONE;
    }));
    EXPECT_EQ(game().endingType, EndingTypes::GAMEOVER);
    EXPECT_GE(pressed, GameManager::kObstacleWait);
    // A fifth of a second is 12 frames; up to 3 more are allowed for the frame in which contact
    // begins and the one in which the loss is noticed.
    EXPECT_LE(pressed, GameManager::kObstacleWait + 3 * Platform::Testing::kFrameTime);
    EXPECT_EQ(game().ScoreValue, 0) << "the ring that loses does not score";
}

TEST_F(GamePlayTest, TheObstacleWaitStartsOverOnANormalPieceOrAReleaseLongerThanTheEasyTouch) {
    // Returns after one frame more than asked, counting only those with the ball down: 8 gives 9
    // frames, or 0.15 seconds, which is still short of the 0.2 that lose. The count is local,
    // while the game's own wait carries on between calls.
    const auto pressOnObstacleFor = [&](int frames) {
        int down = 0;
        return HoldUntil([&] { return BallDown() && ++down > frames; });
    };
    Load(0);
    ClearObstacles();
    StartPlaying();
    Release();

    // A normal piece.
    ASSERT_TRUE(BounceOn(true));
    ASSERT_TRUE(pressOnObstacleFor(8));
    EXPECT_GT(game().additionaltimetoend, 0.1f);
    // Remembers the ring, so that its breaking shows as a different top ring.
    GameObject* waited = TopRing();
    MakeRing(*waited, false);
    ASSERT_TRUE(HoldUntil([&] { return TopRing() != waited; }));
    EXPECT_EQ(game().additionaltimetoend, 0);
    EXPECT_EQ(game().endingType, EndingTypes::NONE);

    // A release longer than the easy touch: the ball bounces, and the wait is gone. (Without the reset the second
    // press would lose: 3 + 5 + 9 frames are more than a fifth of a second.)
    Release();
    ASSERT_TRUE(BounceOn(true));
    ASSERT_TRUE(pressOnObstacleFor(2));
    EXPECT_GT(game().additionaltimetoend, 0);
    Release();
    // Turns the easy touch into frames, rounded down, and adds two to be sure of passing it.
    Frames(static_cast<int>(GameManager::kEasyTouchBonus / Platform::Testing::kFrameTime) + 2);
    EXPECT_EQ(game().additionaltimetoend, 0);
    ASSERT_TRUE(pressOnObstacleFor(8));
    EXPECT_EQ(game().endingType, EndingTypes::NONE);

    // A release shorter than it: the pressing goes on, and the wait with it.
    Release();
    Frames(2);
    // The 9 frames pressed before the short release still count, so a few more complete the 12.
    // Six frames could not fill a new wait, which is why a loss within them shows that the old one
    // was kept.
    ASSERT_TRUE(HoldUntil([&] { return game().endingType != EndingTypes::NONE; }, 6));
    EXPECT_EQ(game().endingType, EndingTypes::GAMEOVER);
}

TEST_F(GamePlayTest, AnObstacleOfARingThatHasNotRisenIsForgivenAndPulses) {
    // The same steps run with the tolerance on and off; the second round shows that the
    // forgiveness comes from the setting and not from the lowered ring.
    for (const bool tolerance : {true, false}) {
        SCOPED_TRACE(tolerance);
        settings().isToleranceEnabled = tolerance;
        Load(0);
        ClearObstacles();
        StartPlaying();
        Release();
        ASSERT_TRUE(BounceOn(true));
        GameObject* ring = TopRing();
        const float width = ring->transform()->localScale().x;
        ASSERT_TRUE(HoldUntil([&] { return BallDown(); }));
        // The tower lags far behind: the ring stands well below the tolerance height.
        for (auto* container : {game().GeneratedObjects.get(), game().CoinContainer.get()}) {
            // The coins' container moves with that of the rings, so both stay at the same height.
            container->transform()->SetPosition({0, -2, 0});
        }
        ASSERT_TRUE(HoldUntil([&] { return game().toleratedStep || game().endingType != EndingTypes::NONE; }));
        if (!tolerance) {
            EXPECT_EQ(game().endingType, EndingTypes::GAMEOVER);
            continue;
        }
        EXPECT_EQ(game().toleratedStep.get(), ring);
        // Empties the log so that its first entry belongs to the pulse.
        vibrator().calls.clear();
        Release();
        float widest = width;
        ASSERT_TRUE(FramesUntil([&] {
            // The ring returns to its old size, so the peak has to be caught while the frames run:
            // one and a half times the width.
            widest = std::max(widest, ring->transform()->localScale().x);
            if (game().isToleranceEffectActivated) Hold();  // pressing does not count while the ring pulses
            // Both must be over: the effect has ended and the game has let go of the ring.
            return game().isToleranceEffectActivated == false && !game().toleratedStep;
        }));
        Release();
        EXPECT_EQ(game().endingType, EndingTypes::NONE);
        EXPECT_FALSE(ring->CompareTag(GameManager::kBrokenStepTag));
        EXPECT_NEAR(widest, width * 1.5f, 0.1f);
        EXPECT_EQ(ring->transform()->localScale(), Vector3(width, 1, width));
        ASSERT_FALSE(vibrator().calls.empty());
        EXPECT_EQ(vibrator().calls.front(), "pattern 10,40,40,10 repeat 1");
        // The ball must not bounce during the pulse, and the short "3" of a bounce would give it
        // away.
        EXPECT_EQ(std::count(vibrator().calls.begin(), vibrator().calls.end(), "3"), 0) << "no bounce vibration";
    }
}

TEST_F(GamePlayTest, AFullBonusBarStartsMeteorModeInWhichObstaclesBreakAndScore) {
    // A small maximum fills the bar after a short press, well before the tower ends.
    settings().breakingBonusMax = 0.25f;
    Load(0);
    ClearObstacles();
    StartPlaying();
    ASSERT_TRUE(HoldUntil([&] { return game().isBreakingBonusConsuming; }));
    EXPECT_TRUE(game().breakBonusWarning->activeSelf());
    EXPECT_EQ(game().bonusBreakingTime, settings().breakingBonusMax);
    for (const StepReferenceToGame& entry : game().generatedLevelSteps) {
        // Turns each remaining ring into obstacles, so any further break has to come from meteor
        // mode; without it, pressing on would lose.
        if (entry.index >= 0 && entry.step) MakeRing(*entry.step, true);
    }
    const float score = game().ScoreValue;
    const int broken = BrokenRings();
    ASSERT_TRUE(HoldUntil([&] { return BrokenRings() >= broken + 3 || !game().isBreakingBonusConsuming; }));
    EXPECT_EQ(game().endingType, EndingTypes::NONE);
    // Level 0 gives one point a ring, so the score must grow by exactly the number of rings
    // broken.
    EXPECT_EQ(game().ScoreValue, score + static_cast<float>(BrokenRings() - broken));
    // Spent while pressing, the bonus runs out and meteor mode ends.
    ASSERT_TRUE(HoldUntil([&] { return !game().isBreakingBonusConsuming || game().endingType != EndingTypes::NONE; }));
    EXPECT_EQ(game().bonusBreakingTime, 0);
    EXPECT_FALSE(game().breakBonusWarning->activeSelf());
}

TEST_F(GamePlayTest, TheSuperBoomChargeFillsByBreaksAndABoomBreaksUntilItIsSpent) {
    Load(0);
    ClearObstacles();
    StartPlaying();
    // 20 rings at 2.5 each make 50, exactly the cost of one boom.
    ASSERT_TRUE(HoldUntil([&] { return BrokenRings() == 20; }));
    EXPECT_EQ(game().SuperBoomAmmo, GameManager::kSuperBoomCost) << "2.5 a ring";
    Release();
    game().SuperBoomUIAmmo(10);
    // Adding 10 to 50 stops at the maximum of 55, so taking 80 away leaves -25.
    EXPECT_EQ(game().SuperBoomAmmo, GameManager::kSuperBoomMax);
    game().SuperBoomUIAmmo(-80);
    EXPECT_EQ(game().SuperBoomAmmo, -25) << "no lower bound";

    const struct {
        float charge;
        int rings;
        float left;
    } booms[] = {{50, 25, 0}, {55, 28, -1}};
    for (const auto& boom : booms) {
        SCOPED_TRACE(boom.charge);
        Load(0);
        EXPECT_EQ(game().SuperBoomAmmo, -25) << "kept across levels";
        StartPlaying();
        Release();
        // SuperBoomUIAmmo adds to the charge, so a target is set by passing the difference: from
        // -25 to 49.5 that is 74.5, half a point short of the cost.
        game().SuperBoomUIAmmo(GameManager::kSuperBoomCost - 0.5f - game().SuperBoomAmmo);
        game().SuperBoom();
        EXPECT_EQ(game().SuperBoomState, superBoomState::Waiting) << "not enough charge";
        game().SuperBoomUIAmmo(boom.charge - game().SuperBoomAmmo);
        game().SuperBoom();
        EXPECT_EQ(game().SuperBoomState, superBoomState::GoToUp);
        const int broken = BrokenRings();
        ASSERT_TRUE(FramesUntil([&] { return game().SuperBoomState == superBoomState::Waiting; }));
        EXPECT_EQ(BrokenRings() - broken, boom.rings);
        EXPECT_EQ(game().SuperBoomAmmo, boom.left);
        EXPECT_EQ(game().endingType, EndingTypes::NONE);
        // Goes back to -25, which the next round expects to find after its level load.
        game().SuperBoomUIAmmo(-25 - game().SuperBoomAmmo);
    }
    // None after the end of a level.
    Load(0);
    StartPlaying();
    game().SuperBoomUIAmmo(60);
    MakeRing(*TopRing(), true);
    ASSERT_TRUE(HoldUntil([&] { return game().endingType != EndingTypes::NONE; }));
    game().SuperBoom();
    EXPECT_EQ(game().SuperBoomState, superBoomState::Waiting);
}

TEST_F(GamePlayTest, TheEndButtonGoesOnToTheNextLevelAfterAWinAndReplaysTheLevelAfterALoss) {
    Load(4, 4);
    ClearObstacles();
    StartPlaying();
    ASSERT_TRUE(HoldUntil([&] { return game().endingType == EndingTypes::COMPLETE; }));
    Release();
    Frames(5);
    game().RestartGame();
    // After a win the level changes only later: it is still 4 right after the call and 5 once 70
    // frames have passed.
    EXPECT_EQ(game().currentLevel, 4) << "an interstitial's wait first";
    Frames(70);
    EXPECT_EQ(game().currentLevel, 5);
    EXPECT_EQ(game().endingType, EndingTypes::NONE);
    EXPECT_FALSE(game().isGameStartMenuDisabled);
    EXPECT_TRUE(game().GameStartUI->activeSelf());
    EXPECT_FALSE(game().levelController->gameEndUIParent->activeSelf());

    StartPlaying();
    MakeRing(*TopRing(), true);
    ASSERT_TRUE(HoldUntil([&] { return game().endingType == EndingTypes::GAMEOVER; }));
    Release();
    Frames(5);
    game().RestartGame();
    // After a loss the replay is immediate, with no frame between the button and these checks.
    EXPECT_EQ(game().currentLevel, 5);
    EXPECT_EQ(game().endingType, EndingTypes::NONE);
    EXPECT_NE(game().Player, nullptr);
    EXPECT_TRUE(game().GameStartUI->activeSelf());
    // Before a level has ended the button does nothing.
    Frame();
    game().RestartGame();
    Frame();
    EXPECT_EQ(game().currentLevel, 5);
}

TEST_F(GamePlayTest, HoldingZoomsTheCameraOutAndTheEndOfALevelBringsItClose) {
    Platform::Camera& camera = *game().Camera;
    // The view is linear in the time held: at 0.3 the field of view is 72.1, the height 10.5 and
    // the pitch 46 degrees.
    const auto expectView = [&](float hold) {
        EXPECT_NEAR(camera.fieldOfView(), hold * 20 + 66.1f, 1e-3f);
        EXPECT_NEAR(game().CameraTransform->position().y, hold * 5 + 9, 1e-3f);
        EXPECT_NEAR(game().CameraTransform->eulerAngles().x, hold * 10 + 43, 1e-2f);
    };
    Frame();
    EXPECT_EQ(game().clickInRow, 0);
    expectView(0);
    Load(0);
    ClearObstacles();
    Hold();
    Frames(3);
    // Three frames of holding add 0.1 each.
    EXPECT_NEAR(game().clickInRow, 0.3f, 1e-5f);
    expectView(game().clickInRow);
    Frames(20);
    EXPECT_GT(game().clickInRow, settings().clickInRowLimit - 1e-5f);
    // The value may pass the limit by one step, because the step that crosses it is not cut back;
    // on release it may likewise fall below 0 by one idle step.
    EXPECT_LE(game().clickInRow, settings().clickInRowLimit + settings().speedClickInRow + 1e-5f);
    expectView(game().clickInRow);
    Release();
    Frames(20);
    EXPECT_LE(game().clickInRow, 0);
    EXPECT_GE(game().clickInRow, -settings().speedIdleInRow - 1e-5f);

    ASSERT_TRUE(HoldUntil([&] { return game().endingType != EndingTypes::NONE; }));
    Frame();
    EXPECT_EQ(game().clickInRow, 0);
    // At the end the hold is reset, and the camera takes a fixed place close to the tower instead
    // of following the formula above.
    EXPECT_EQ(game().CameraTransform->position(), Vector3(-0.91f, 5.2f, -11));
}

TEST_F(GamePlayTest, TheGameSceneKeepsSixtyFramesASecondWhateverElseSetsIt) {
    EXPECT_EQ(Platform::Application::targetFrameRate(), 60);
    // A single frame must undo the foreign value, so the rate is set again while the scene runs
    // and not just when it loads.
    Platform::Application::SetTargetFrameRate(90);
    Frame();
    EXPECT_EQ(Platform::Application::targetFrameRate(), 60);
}

TEST_F(GamePlayTest, BrokenPiecesArePushedByAFiniteFactorEvenWithoutBonusTime) {
    // The expected factor stays at 2 or below. With a bonus of 0 or 0.1 the result is 2, so a tiny
    // bonus cannot blow up the push. NaN fails every ordered comparison and could slip through a
    // plain upper limit; here it must give 2 as well.
    const struct {
        float bonus, multiplier, a;
        bool cameraSide;
        float factor;
    } cases[] = {
        {0, 0.5f, 1, false, 2},      {0, 0, 1, false, 2},
        {0, 0.5f, 0.4f, true, 2},    {1, 0.5f, 1, false, 1},
        {1, 0.5f, 0.4f, true, 0.4f}, {0.1f, 0.5f, 1, false, 2},
        {4, 0.1f, 1, false, 0.2f},   {1, std::nanf(""), 1, false, 2},
    };
    for (const auto& c : cases) {
        // Names the failing row by its inputs, since the loop gives every case the same source
        // line.
        SCOPED_TRACE(testing::Message() << c.bonus << " " << c.multiplier << " " << c.a << " " << c.cameraSide);
        EXPECT_FLOAT_EQ(GameManager::DebrisFactor(c.bonus, c.multiplier, c.a, c.cameraSide), c.factor);
    }
    // A break at the very start of pressing, with no bonus time yet and no multiplier: the debris falls, finite.
    settings().stepXAxisForceBreakingTimeMultiplier = 0;
    Load(0);
    ClearObstacles();
    StartPlaying();
    ASSERT_TRUE(HoldUntil([&] { return BrokenRings() >= 1; }));
    Release();
    Frames(3);
    GameObject* broken = game().GarbageObjects->transform()->GetChild(0)->gameObject();
    // The bodies sit on the pieces below the broken ring, so each piece is checked on its own.
    for (auto* body : broken->GetComponentsInChildren<Platform::Rigidbody>()) {
        const Vector3 v = body->velocity();
        // Finiteness needs its own check, because an infinite upward speed would pass the
        // comparison with 0 that follows.
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        EXPECT_GT(v.y, 0);
    }
}

}  // namespace
}  // namespace TowerGame
