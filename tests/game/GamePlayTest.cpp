#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "GameSceneFixture.h"
#include "game/PlayerController.h"
#include "game/SaveController.h"
#include "game/StartLevelController.h"
#include "platform/base/Math.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Text.h"
#include "platform/render/scene/Camera.h"

namespace TowerGame {
namespace {

using Platform::GameObject;
using Platform::Vector3;

class GamePlayTest : public Testing::GameSceneTest {
protected:
    // Whether an obstacle of the top ring lies within `margin` degrees of the ball's side of the tower.
    bool ObstacleNearTheBall(float margin) const {
        const GameObject* ring = TopRing();
        if (!ring) return false;
        const Vector3 ball = ring->transform()->InverseTransformPoint(game().Player->transform()->position());
        const float toBall = std::atan2(ball.x, ball.z) * Platform::Mathf::Rad2Deg;
        const int count = ring->transform()->childCount();
        for (int j = 0; j < count; ++j) {
            const Platform::Transform& piece = *ring->transform()->GetChild(j);
            if (piece.name() != "Platform_1") continue;
            const float half = 180.0f / static_cast<float>(count);
            const float offset = std::fabs(Platform::Mathf::DeltaAngle(piece.localEulerAngles().y, toBall));
            if (offset < half + margin) return true;
        }
        return false;
    }
    // The top ring becomes all obstacles (or all normal pieces) and the ball bounces until it has touched it so.
    bool BounceOn(bool obstacle) {
        GameObject* ring = TopRing();
        MakeRing(*ring, obstacle);
        auto* ball = game().Player->GetComponent<PlayerController>();
        return FramesUntil([&] {
            const auto& touched = ball->touchingPlatforms;
            return std::any_of(touched.begin(), touched.end(),
                               [&](const auto& entry) { return entry.first == ring && entry.second == obstacle; });
        });
    }
    int Obstacles() const {
        int found = 0;
        for (const StepReferenceToGame& entry : game().generatedLevelSteps) {
            if (entry.index < 0 || !entry.step) continue;
            for (int j = 0; j < entry.step->transform()->childCount(); ++j) {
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
    ASSERT_GT(Obstacles(), 10);
    StartPlaying();
    const bool won = FramesUntil(
        [&] {
            if (ObstacleNearTheBall(18)) {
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
    EXPECT_EQ(SaveController::GetPassedLevels(), kLevel + 1);
    EXPECT_GT(game().ScoreValue, 0);
}

TEST_F(GamePlayTest, HoldingThroughTheTowerLosesOnAnObstacle) {
    Load(kLevel, kLevel);
    SaveController::SetFinishInRow(2);
    StartPlaying();
    ASSERT_TRUE(HoldUntil([&] { return game().endingType != EndingTypes::NONE; }));
    EXPECT_EQ(game().endingType, EndingTypes::GAMEOVER);
    EXPECT_TRUE(game().isGameEnded);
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
        float perRing;
    } cases[] = {{0, 1}, {9, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Load(c.level);
        ClearObstacles();
        StartPlaying();
        ASSERT_TRUE(HoldUntil([&] { return BrokenRings() >= 6; }));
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
        if (BallDown()) pressed += Platform::Testing::kFrameTime;
        return game().endingType != EndingTypes::NONE;
    }));
    EXPECT_EQ(game().endingType, EndingTypes::GAMEOVER);
    EXPECT_GE(pressed, GameManager::kObstacleWait);
    EXPECT_LE(pressed, GameManager::kObstacleWait + 3 * Platform::Testing::kFrameTime);
    EXPECT_EQ(game().ScoreValue, 0) << "the ring that loses does not score";
}

TEST_F(GamePlayTest, TheObstacleWaitStartsOverOnANormalPieceOrAReleaseLongerThanTheEasyTouch) {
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
    Frames(static_cast<int>(GameManager::kEasyTouchBonus / Platform::Testing::kFrameTime) + 2);
    EXPECT_EQ(game().additionaltimetoend, 0);
    ASSERT_TRUE(pressOnObstacleFor(8));
    EXPECT_EQ(game().endingType, EndingTypes::NONE);

    // A release shorter than it: the pressing goes on, and the wait with it.
    Release();
    Frames(2);
    ASSERT_TRUE(HoldUntil([&] { return game().endingType != EndingTypes::NONE; }, 6));
    EXPECT_EQ(game().endingType, EndingTypes::GAMEOVER);
}

}  // namespace
}  // namespace TowerGame
