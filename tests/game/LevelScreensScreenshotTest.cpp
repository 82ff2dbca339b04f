/*
 * Renders the start screen's panels and the shop to picture files and probes one pixel in each, so
 * a panel that fails to appear fails the test as well as showing in the picture. Both tests write
 * the save state first, drive the scene through its controllers, and let frames pass before each
 * shot.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameSceneFixture.h"
#include "game/BonusSkinPanel.h"
#include "game/LevelUIController.h"
#include "game/LevelsProgress.h"
#include "game/SaveController.h"
#include "game/ShopController.h"
#include "game/ShopScene.h"
#include "game/Skin.h"
#include "game/StartLevelController.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Screen.h"
#include "support/Screenshot.h"

namespace TowerGame {
namespace {

using Platform::Color32;

// The start screen's panels and the shop as a player sees them in a 540 x 960 window; the pictures are written to
// build/test/game/screens-*.png.
class LevelScreensScreenshotTest : public Testing::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // Must match the size passed in Shoot, so that the layout and the picture use the same
        // coordinates.
        Platform::Screen::SetSize(540, 960);
        std::filesystem::create_directories(std::string(TOWER_TEST_BINARY_DIR) + "/game");
    }
    static Platform::Render::Image Shoot(const std::string& name) {
        return Platform::Testing::ScreenshotUi(
            std::string(TOWER_TEST_BINARY_DIR) + "/game/screens-" + name + ".png", 540, 960);
    }
    // Pixels are counted from the bottom left.
    static bool White(Color32 c) { return c.r > 240 && c.g > 240 && c.b > 240; }
};

TEST_F(LevelScreensScreenshotTest, TheStartScreenWithItsSettingsTheMultiplierAndTheBonusSkin) {
    // Saved before Load, so the scene comes up with this money and streak already stored.
    SaveController::SetMoney(1250);
    SaveController::SetFinishInRow(2);
    Load(8, 8);
    game().LevelsProgress->UpdateFields();
    game().levelUIController->SetMoney(1250);
    // As a new level shows the start screen again: the multiplier button looks at the streak.
    game().GameStartUI->SetActive(false);
    game().GameStartUI->SetActive(true);
    auto& flow = *game().levelController;
    flow.SettingsChangeState();
    Frames(40);
    const auto settings = Shoot("settings");
    // Row counted from the top, turned round for GetPixel: 960 - 150 = 810 from the bottom.
    EXPECT_TRUE(White(settings.GetPixel(240, 960 - 150))) << "the panel";

    // The call that opened the settings is repeated, to clear them away before the next panel is
    // shot.
    flow.SettingsChangeState();
    Frames(40);
    flow.OpenUpgradePanel();
    Frames(2);
    const auto multiplier = Shoot("multiplier");
    EXPECT_TRUE(White(multiplier.GetPixel(270, 960 - 690))) << "the card";
    game().levelUIController->ChangeActiveUpgradePanel(false);

    game().bonusSkinPanel->Show();
    Frames(90);
    const auto bonus = Shoot("bonus-skin");
    EXPECT_TRUE(White(bonus.GetPixel(70, 480))) << "the card";
}

TEST_F(LevelScreensScreenshotTest, TheShopWithOwnedPricedAndSelectedSkins) {
    // Gives the shop different cards: skin_1 is owned only, skin_4 is owned and selected.
    SaveController::UnlockSkin(Skin::Load("skin_1"));
    SaveController::UnlockSkin(Skin::Load("skin_4"));
    SaveController::SetCurrentSkin(Skin::Load("skin_4"));
    SaveController::SetMoney(640);
    game().levelController->GoToShop();
    Frames(3);
    // Stops here if the scene has not changed, since a white pixel elsewhere would prove nothing
    // about the shop.
    ASSERT_EQ(Platform::SceneManager::GetActiveScene().name(), ShopScene::Name);
    const auto shop = Shoot("shop");
    EXPECT_TRUE(White(shop.GetPixel(40, 960 - 150))) << "the first card";
}

}  // namespace
}  // namespace TowerGame
