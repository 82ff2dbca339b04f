/*
 * Plays levels in the whole game scene and writes pictures of them at chosen moments, such as the
 * start screen, meteor mode, a win and an advert on top of the game. A test loads a level,
 * shortens or scripts what would take long, holds or releases until the game reaches the wanted
 * state, lets some frames pass for the screen to settle, and shoots. A few pictures are also
 * checked at single pixels; the others just have to be reached.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameSceneFixture.h"
#include "game/SaveController.h"
#include "game/StartLevelController.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/base/Math.h"
#include "platform/engine/physics/Rigidbody.h"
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
        // The size is set after the base SetUp, and three frames run at it before a test takes
        // over.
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
    // Heights are given from the top and turned over here: 660 down from the top is row 300 from
    // the bottom.
    EXPECT_TRUE(White(start.GetPixel(270, 960 - 660))) << "the finger over \"Hold to smash\"";

    StartPlaying();
    // The small maximum lets the bonus start within a short hold.
    settings().breakingBonusMax = 0.3f;
    ClearObstacles();
    ASSERT_TRUE(HoldUntil([&] { return game().isBreakingBonusConsuming && BrokenRings() >= 10; }));
    const auto smashing = Shoot("smashing");
    EXPECT_NE(smashing.GetPixel(4, 480), start.GetPixel(4, 480)) << "the meteor-mode glow at the edge";
    Release();
    Frames(45);
    Shoot("bouncing");

    Ads().script = {OrvaneFramework::RewardedShowResult::Success};
    // With an obstacle on top, going on holding ends the attempt.
    MakeRing(*TopRing(), true);
    Frames(40);
    ASSERT_TRUE(HoldUntil([&] { return game().endingType != EndingTypes::NONE; }));
    Release();
    Frames(30);
    const auto chance = Shoot("second-chance");
    EXPECT_TRUE(White(chance.GetPixel(100, 960 - 450))) << "the card";
    // Nothing accepts the second chance, so its countdown runs out and the loss screen takes its
    // place.
    Frames(400);
    Shoot("lose");

    // Level 4: no bonus-skin offer over the start screen; the second win in a row pays x2.
    SaveController::SetFinishInRow(1);
    Load(4, 4);
    StartPlaying();
    // Rings are still being built while the tower breaks, so obstacles are cleared again each time
    // the condition is looked at.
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

// Meteor mode with meteors flying past, the stars racing up and the debris in the air; then a super boom diving
// through the tower.
TEST_F(GameScreenshotTest, MeteorModeAndASuperBoom) {
    Load(5, 5);
    Frames(5);
    StartPlaying();
    settings().breakingBonusMax = 0.3f;
    settings().MeteorGenerateTimeCounterRandomMax = 0.1f;
    ClearObstacles();
    ASSERT_TRUE(HoldUntil([&] { return game().isBreakingBonusConsuming && BrokenRings() >= 12; }));
    // Counts the direct children of GarbageObjects that carry a Rigidbody themselves; other debris
    // is left out.
    const auto meteors = [&] {
        int flying = 0;
        const Platform::Transform& garbage = *game().GarbageObjects->transform();
        for (int i = 0; i < garbage.childCount(); ++i)
            flying += garbage.GetChild(i)->GetComponent<Platform::Rigidbody>() != nullptr;
        return flying;
    };
    // Either three meteors or the end of the mode stops the hold, so this fails just when 120
    // frames bring neither.
    EXPECT_TRUE(HoldUntil([&] { return meteors() >= 3 || !game().isBreakingBonusConsuming; }, 120));
    Shoot("meteor-mode");

    Release();
    Frames(60);
    game().SuperBoomUIAmmo(GameManager::kSuperBoomMax);
    game().SuperBoom();
    ASSERT_TRUE(FramesUntil([&] { return game().SuperBoomState == superBoomState::GoToEnd; }));
    Frames(8);
    Shoot("super-boom");
}

// The rewarded advert of the second chance as the program shows it: the simulated network's advert over the game,
// mid-countdown.
TEST_F(GameScreenshotTest, ARewardedAdvertMidCountdown) {
    // With manual delivery the network's answer waits for DeliverAll, so Load, DeliverAll and Show
    // must keep this order.
    auto network = std::make_shared<Platform::Ads::SimulatedAdNetwork>(
        Platform::Ads::SimulatedAdOptions{.delivery = Platform::Ads::AdDelivery::Manual, .pauseWhileShowing = false});
    Platform::Ads::AdNetwork::SetService(network);
    Load(3, 3);
    StartPlaying();
    MakeRing(*TopRing(), true);
    Ads().script = {OrvaneFramework::RewardedShowResult::Success};
    ASSERT_TRUE(HoldUntil([&] { return game().endingType != EndingTypes::NONE; }));
    Release();
    Frames(30);
    auto advert = network->CreateRewardedAd("ca-app-pub-3940256099942544/5224354917");
    advert->Load({}, {});
    network->DeliverAll();
    advert->Show();
    Frames(2, 1.0f);
    const auto shot = Shoot("rewarded-advert");
    EXPECT_FALSE(White(shot.GetPixel(100, 960 - 450))) << "the advert covers the second chance's card";
    // The advert goes before its network is taken out of service, and taking it out keeps it away
    // from later tests.
    advert.reset();
    Platform::Ads::AdNetwork::SetService(nullptr);
}

}  // namespace
}  // namespace TowerGame
