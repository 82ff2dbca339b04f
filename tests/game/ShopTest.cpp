/*
 * Runs the places where a player gains skins and coin multipliers: the shop, the upgrade panel and
 * the bonus-skin offer. The tests prepare the saved state through SaveController, act through
 * buttons or the methods behind them, then compare the saved state with what the scene shows.
 * Objects found in a scene belong to that scene, so after a scene change they are looked up again
 * once some frames have passed. The advert tests also set in advance how the next advert will end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "game/BonusSkinPanel.h"
#include "game/LevelUIController.h"
#include "game/SaveController.h"
#include "game/StartLevelController.h"
#include "game/ShopController.h"
#include "game/ShopItem.h"
#include "game/ShopScene.h"
#include "game/Skin.h"
#include "game/UpgradesPanel.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/base/Exception.h"
#include "support/HeadlessEngine.h"

namespace TowerGame {
namespace {

using Strings = std::vector<std::string>;

// The shop scene with the game's skins; the player owns skin_0 and skin_2 and plays with skin_0.
class ShopTest : public Platform::Testing::EngineTest {
protected:
    // The save is filled before the scene loads, so the shop is built from it. The money is
    // exactly the price of skin_3, which lets one purchase test the limit and leave 0.
    void SetUp() override {
        EngineTest::SetUp();
        SaveController::UnlockSkin(Skin::Load("skin_2"));
        SaveController::SetCurrentSkin(Skin::Load("skin_0"));
        SaveController::SetMoney(Skin::Load("skin_3")->Price);
        Platform::SceneManager::LoadScene(ShopScene::Name);
        Frames(2);
        shop_ = Platform::Object::FindObjectOfType<ShopController>();
        ASSERT_NE(shop_, nullptr);
    }
    ShopController& shop() { return *shop_; }
    // Cards are matched by the skin asset itself, not by position. A missing card throws, since a
    // method that returns a reference can't leave through a fatal gtest assertion.
    ShopItem& Card(const std::string& skin) {
        for (const auto& item : shop_->shopItems) {
            if (item->Skin() == Skin::Load(skin)) return *item;
        }
        throw std::runtime_error("no card of " + skin);
    }
    // "S" selected, "O" owned, "P" priced and grey, per card in order.
    std::string Cards() {
        // The selected mark is looked at first, so a selected card reads 'S' whatever its price
        // text shows. Each call also checks that the price and the icon's material appear and
        // vanish together.
        std::string looks;
        for (const auto& item : shop_->shopItems) {
            const bool priced = item->priceText->gameObject()->activeSelf();
            EXPECT_EQ(priced, item->icon->material() != nullptr) << "grey exactly while priced";
            looks += item->markObject->activeSelf() ? 'S' : priced ? 'P' : 'O';
        }
        return looks;
    }

private:
    ShopController* shop_ = nullptr;
};

TEST_F(ShopTest, EverySkinHasACardInPathOrderWithItsIconAndPrice) {
    const std::vector<Skin*> skins = Skin::GetAllSkins();
    // The sizes are asserted, not just expected, because the loop below indexes both lists with
    // the same i.
    ASSERT_EQ(skins.size(), 8u);
    ASSERT_EQ(shop().shopItems.size(), skins.size());
    for (std::size_t i = 0; i < skins.size(); ++i) {
        EXPECT_EQ(shop().shopItems[i]->Skin(), skins[i]);
        EXPECT_EQ(shop().shopItems[i]->icon->sprite(), skins[i]->Icon.Value());
        EXPECT_EQ(shop().shopItems[i]->priceText->text(), std::to_string(skins[i]->Price));
        EXPECT_NE(skins[i]->Prefab.Value(), nullptr) << skins[i]->name();
    }
    // Card 0 is the current skin and card 2 the one unlocked in SetUp; the other six still show a
    // price.
    EXPECT_EQ(Cards(), "SPOPPPPP");
    EXPECT_EQ(shop().moneyText->text(), std::to_string(SaveController::GetMoney()));
}

TEST_F(ShopTest, AClickSelectsAnOwnedSkinBuysOneTheMoneyPaysForAndOtherwiseDoesNothing) {
    const int money = SaveController::GetMoney();
    // Each click starts from the state the one before it left. Skin_2 turns from 'O' to 'S' when
    // chosen, and falls back to 'O' once skin_3 is bought, as buying also selects.
    const struct {
        const char* skin;
        const char* current;
        int money;
        const char* cards;
    } clicks[] = {
        {"skin_0", "skin_0", money, "SPOPPPPP"},  // the current skin
        {"skin_2", "skin_2", money, "OPSPPPPP"},  // owned: selected, free
        {"skin_4", "skin_2", money, "OPSPPPPP"},  // dearer than the money
        {"skin_3", "skin_3", 0, "OPOSPPPP"},      // the price is all the money
        {"skin_1", "skin_3", 0, "OPOSPPPP"},      // nothing left
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.skin);
        // Going through the button's own event also tests that the card is connected to the shop.
        Card(click.skin).Button()->onClick().Invoke();
        EXPECT_EQ(SaveController::GetCurrentSkin(), Skin::Load(click.current));
        EXPECT_EQ(SaveController::GetMoney(), click.money);
        EXPECT_EQ(shop().moneyText->text(), std::to_string(click.money));
        EXPECT_EQ(Cards(), click.cards);
    }
    // The two clicks that couldn't be paid for must not have added their skins.
    EXPECT_EQ(SaveController::GetUnlockedSkins(),
              (std::vector<Skin*>{Skin::Load("skin_0"), Skin::Load("skin_2"), Skin::Load("skin_3")}));
}

TEST_F(ShopTest, ThePurchaseIsReportedAndTheBackButtonKeepsTheNewBall) {
    shop().SkinClick(Skin::Load("skin_3"));
    EXPECT_TRUE(log().Contains(Platform::LogType::Log, "[MyPemble Logger]: Logged event - buy"));
    shop().GoToGame();
    // The new scene needs frames to come up before its GameManager can be found.
    Frames(2);
    EXPECT_EQ(Platform::SceneManager::GetActiveScene().name(), "GameScene");
    const auto* game = Platform::Object::FindObjectOfType<GameManager>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->playerSample.get(), Skin::Load("skin_3")->Prefab.Value());
}

// The multiplier button and panel in the game scene.
class MultiplierTest : public Testing::GameSceneTest {};

TEST_F(MultiplierTest, TheButtonAndThePanelLightAsFarAsTheStreakReaches) {
    auto* button = Platform::Object::FindObjectOfType<UpgradePanelButton>();
    ASSERT_NE(button, nullptr);
    auto& ui = *game().levelUIController;
    // Each tier needs one more win than the one before: a streak of 2 lights x2 and x3 but not x4,
    // giving "23-". A streak of 5 looks the same as 3, since x4 is the last tier.
    const struct {
        int streak;
        const char* button;
        const char* tiers;
    } cases[] = {{0, "off", "---"}, {1, "x2", "2--"}, {2, "x3", "23-"}, {3, "x4", "234"}, {5, "x4", "234"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.streak);
        SaveController::SetFinishInRow(c.streak);
        // The streak was saved without the button being told, so it is switched off and on to make
        // it show the new value.
        button->gameObject()->SetActive(false);
        button->gameObject()->SetActive(true);
        const bool on = std::string(c.button) != "off";
        EXPECT_EQ(button->GetComponent<Platform::Image>()->sprite(),
                  (on ? button->bonusOnTexture : button->bonusOffTexture).get());
        EXPECT_EQ(button->bonusOnGraphics.front()->activeSelf(), on);
        EXPECT_EQ(button->bonusOffGraphics.front()->activeSelf(), !on);
        if (on) {
            EXPECT_EQ(button->bonusOnTexts.front()->text(), c.button);
        }

        game().levelController->OpenUpgradePanel();
        Frame();
        auto* panel = Platform::Object::FindObjectOfType<UpgradesPanel>();
        ASSERT_NE(panel, nullptr);
        std::string tiers;
        // Each row gathers the parts of one tier by reference, so the loop below can apply the
        // same checks to all three.
        const struct {
            Platform::ObjectPtr<Platform::Image>& image;
            std::vector<Platform::ObjectPtr<Platform::Image>>& crystals;
            std::vector<Platform::ObjectPtr<Platform::GameObject>>& effects;
            char lit;
        } rows[] = {{panel->x2Panel, panel->x2CrystalImages, panel->x2EffectObjects, '2'},
                    {panel->x3Panel, panel->x3CrystalImages, panel->x3EffectObjects, '3'},
                    {panel->x4Panel, panel->x4CrystalImages, panel->x4EffectObjects, '4'}};
        for (const auto& row : rows) {
            // The panel's own sprite decides whether a tier counts as lit, and the other parts
            // must agree: the effect is active exactly when lit, and the crystal carries a
            // material exactly when not.
            const bool lit = row.image->sprite() != panel->textureOff.get();
            tiers += lit ? row.lit : '-';
            EXPECT_EQ(row.effects.front()->activeSelf(), lit);
            EXPECT_EQ(row.crystals.front()->material() == nullptr, lit);
        }
        EXPECT_EQ(tiers, c.tiers);
        // Closed again so that the next streak opens the panel afresh.
        panel->ClosePanel();
        EXPECT_FALSE(ui.upgradePanelObject->activeSelf());
    }
}

// The bonus-skin offer; without the reward layer its advert is rejected.
class BonusSkinTest : public Testing::GameSceneTest {
protected:
    BonusSkinPanel& offer() { return *game().bonusSkinPanel; }
    // The default skin is left out because it is owned without being unlocked. With eight skins
    // and two names in locked, five are unlocked here and the player owns six.
    static void OwnAllBut(const std::vector<std::string>& locked) {
        for (Skin* skin : Skin::GetAllSkins()) {
            const bool owned = skin == Skin::Load(SaveController::defaultSkin);
            if (!owned && std::find(locked.begin(), locked.end(), skin->name()) == locked.end())
                SaveController::UnlockSkin(skin);
        }
    }
};

TEST_F(BonusSkinTest, TheLastLockedSkinIsAlwaysTheOneOfferedAndNoneLockedShowsNothing) {
    OwnAllBut({"skin_6"});
    // Showing the offer repeatedly catches a choice that varies between calls. NoAction closes it
    // without unlocking, so skin_6 stays the only candidate each time.
    for (int i = 0; i < 5; ++i) {
        offer().Show();
        EXPECT_TRUE(offer().panel->activeSelf());
        EXPECT_EQ(offer().skinToUnlock.get(), Skin::Load("skin_6"));
        EXPECT_EQ(offer().skinIcon->sprite(), Skin::Load("skin_6")->Icon.Value());
        offer().NoAction();
        EXPECT_FALSE(offer().panel->activeSelf());
    }
    SaveController::UnlockSkin(Skin::Load("skin_6"));
    offer().Show();
    EXPECT_FALSE(offer().panel->activeSelf());
}

TEST_F(BonusSkinTest, TheOfferGrowsInAndItsIconPulses) {
    offer().Show();
    // Checked before any frame runs, so Show itself must set the starting sizes, or the panel
    // would appear at full size first.
    EXPECT_FLOAT_EQ(offer().panelRectTransform->localScale().x, offer().panelStartSizeCoefficient);
    EXPECT_FLOAT_EQ(offer().iconRectTransform->localScale().x, offer().iconStartSizeCoefficient);
    // The times are in seconds and a second is 60 frames; four more make up for rounding. Times of
    // 0.5 and 0.25, for example, would give 45 + 4 = 49 frames.
    Frames(static_cast<int>((offer().panelTimeAnimation + offer().iconTimeAnimation) * 60) + 4);
    EXPECT_FLOAT_EQ(offer().panelRectTransform->localScale().x, 1);
    Frames(30);
    EXPECT_GT(offer().iconRectTransform->localScale().x, 1.1f) << "on its way to 1.2";
    // Six frames are a tenth of a second, hence the speed times 0.1, with half a degree of
    // tolerance.
    const float turn = offer().effectTransform->localEulerAngles().z;
    Frames(6);
    EXPECT_NEAR(offer().effectTransform->localEulerAngles().z - turn, offer().effectRotationSpeed * 0.1f, 0.5f);
}

// Adds the reward layer, without which an advert is rejected, and lets three frames pass before a
// test acts.
class BonusSkinAdvertTest : public BonusSkinTest {
protected:
    bool RewardLayer() const override { return true; }
    void SetUp() override {
        BonusSkinTest::SetUp();
        Frames(3);
    }
};

TEST_F(BonusSkinAdvertTest, IsOfferedEveryThirdLevelOnceWhileAnAdvertIsReady) {
    // Level 3 comes up three times: with no advert ready nothing is offered and the level's chance
    // isn't used up, so the next load offers; after that the same level doesn't offer again. Level
    // 6 opens a new chance.
    const struct {
        int level;
        bool ready;
        bool offered;
    } cases[] = {{1, true, false}, {3, false, false}, {3, true, true}, {3, true, false}, {6, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        if (c.ready) AdvertReady();
        Load(c.level);
        EXPECT_EQ(offer().panel->activeSelf(), c.offered);
        offer().NoAction();
        // Readiness left over from one row would make the next one look ready too, and the second
        // row depends on there being none.
        Ads().script.clear();
    }
    // With nothing left to offer the panel stays shut, yet level 9 is still recorded as the last
    // bonus level.
    OwnAllBut({});
    AdvertReady();
    Load(9);
    EXPECT_FALSE(offer().panel->activeSelf()) << "every skin is owned";
    EXPECT_EQ(SaveController::GetLastBonusSkinLevel(), 9);
}

TEST_F(BonusSkinAdvertTest, AWatchedAdvertUnlocksTheSkinAndReloadsTheLevelWithIt) {
    OwnAllBut({"skin_5"});
    const GameManager* before = &game();
    offer().Show();
    // Cleared after Show, so that the events compared below come from GetAction alone.
    ClearAnalytics();
    log().Clear();
    AdvertReady(true);
    offer().GetAction();
    EXPECT_FALSE(offer().panel->activeSelf());
    EXPECT_EQ(SaveController::GetCurrentSkin(), Skin::Load("skin_5"));
    // New skins go to the end of the list: skin_6 and skin_7 were already owned, so in path order
    // the last would be skin_7.
    EXPECT_EQ(SaveController::GetUnlockedSkins().back(), Skin::Load("skin_5"));
    EXPECT_EQ(Events(), (Strings{"e_GetFreeSkinForAds", "ad_reward_klembor"}));
    // The skin is saved before the reload, which is how the new GameManager comes to use its
    // prefab.
    Frames(2);
    const auto* game = Platform::Object::FindObjectOfType<GameManager>();
    ASSERT_NE(game, nullptr);
    EXPECT_NE(game, before) << "the scene made again";
    EXPECT_EQ(game->playerSample.get(), Skin::Load("skin_5")->Prefab.Value());
}

TEST_F(BonusSkinAdvertTest, AFailedAdvertLeavesTheOfferOpen) {
    offer().Show();
    AdvertReady();
    // An advert is ready but its loading window fails. That differs from an advert broken off by
    // the player: the offer stays open and only the default skin is owned.
    Ads().loadingWindowError = std::make_exception_ptr(Platform::InvalidOperationException("no fill"));
    offer().GetAction();
    Frame();
    EXPECT_TRUE(offer().panel->activeSelf());
    EXPECT_EQ(SaveController::GetUnlockedSkins().size(), 1u);
    EXPECT_EQ(Ads().loadingWindowCalls, Strings{"bonus_skin"});
}

TEST_F(BonusSkinAdvertTest, AnAdvertNotWatchedClosesTheOfferWithoutASkin) {
    OwnAllBut({"skin_5", "skin_7"});
    offer().Show();
    // The advert runs but isn't watched to the end, so the offer closes, the current skin stays,
    // and the count remains 8 - 2 = 6.
    AdvertReady(false);
    offer().GetAction();
    EXPECT_FALSE(offer().panel->activeSelf());
    EXPECT_EQ(SaveController::GetCurrentSkin(), Skin::Load("skin_0"));
    EXPECT_EQ(SaveController::GetUnlockedSkins().size(), 6u);
}

}  // namespace
}  // namespace TowerGame
