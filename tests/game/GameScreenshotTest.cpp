#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameSceneFixture.h"
#include "game/SaveController.h"
#include "game/StartLevelController.h"
#include "platform/base/Math.h"
#include "platform/engine/ui/Screen.h"
#include "rewards/sdk/Klembor.h"
#include "support/Screenshot.h"

namespace TowerGame {
namespace {

using Platform::Color32;

// The game scene as a player sees it in a 540 x 960 window, at the moments that matter; the pictures are written to
// build/test/game/play-*.png.
class GameScreenshotTest : public Testing::GameSceneTest {
protected:
    bool RewardLayer() const override { return true; }
    void SetUp() override {
        GameSceneTest::SetUp();
        Platform::Screen::SetSize(540, 960);
        Frames(3);
        std::filesystem::create_directories(std::string(TOWER_TEST_BINARY_DIR) + "/game");
    }
    static Platform::Render::Image Shoot(const std::string& name) {
        return Platform::Testing::ScreenshotUi(std::string(TOWER_TEST_BINARY_DIR) + "/game/play-" + name + ".png", 540,
                                               960);
    }
    // Pixels are counted from the bottom left.
    static bool White(Color32 c) { return c.r > 240 && c.g > 240 && c.b > 240; }
};

TEST_F(GameScreenshotTest, ALevelFromItsStartScreenToItsEnd) {
    Load(3, 3);
    Frames(20);
    const auto start = Shoot("start");
    EXPECT_TRUE(White(start.GetPixel(270, 960 - 660))) << "the finger over \"Hold to smash\"";

    StartPlaying();
    settings().breakingBonusMax = 0.3f;
    ClearObstacles();
    ASSERT_TRUE(HoldUntil([&] { return game().isBreakingBonusConsuming && BrokenRings() >= 10; }));
    const auto smashing = Shoot("smashing");
    EXPECT_NE(smashing.GetPixel(4, 480), start.GetPixel(4, 480)) << "the meteor-mode glow at the edge";
    Release();
    Frames(45);
    Shoot("bouncing");

    Ads().script = {OrvaneFramework::RewardedShowResult::Success};
    MakeRing(*TopRing(), true);
    Frames(40);
    ASSERT_TRUE(HoldUntil([&] { return game().endingType != EndingTypes::NONE; }));
    Release();
    Frames(30);
    const auto chance = Shoot("second-chance");
    EXPECT_TRUE(White(chance.GetPixel(100, 960 - 450))) << "the card";
    Frames(400);
    Shoot("lose");

    // Level 4: no bonus-skin offer over the start screen; the second win in a row pays x2.
    SaveController::SetFinishInRow(1);
    Load(4, 4);
    StartPlaying();
    ASSERT_TRUE(HoldUntil([&] {
        ClearObstacles();
        return game().endingType != EndingTypes::NONE;
    }));
    Release();
    auto& flow = *game().levelController;
    const std::string raw = flow.firstTotalScoreText->text();
    ASSERT_TRUE(FramesUntil([&] { return flow.firstTotalScoreText->text() != raw; }));
    Frames(20);
    Shoot("win-count-up");
    ASSERT_TRUE(FramesUntil([&] { return flow.lastFinishObject.front()->activeSelf(); }));
    Frames(60);
    const auto win = Shoot("win");
    EXPECT_TRUE(White(win.GetPixel(100, 960 - 500))) << "the card";
}

}  // namespace
}  // namespace TowerGame
