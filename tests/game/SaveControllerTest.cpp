/*
 * Checks that what the game saves survives a restart and that bad or missing values read back
 * sensibly. Setters go through SaveController into PlayerPrefs, the fixture keeps the settings in
 * a file, and NextRun opens that file as a separate store, so a value seen there must have been
 * written out. Other tests put raw values under the keys with PlayerPrefs and look at what the
 * getters make of them. Within a test the stored state carries over from step to step, so the
 * order of the cases matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <variant>

#include "game/SaveController.h"
#include "game/Skin.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "support/HeadlessEngine.h"

namespace TowerGame {
namespace {

using Platform::PlayerPrefs;
using Platform::SettingsStore;

// Skins of the tests beside the game's own "skin_0".
class SaveControllerTest : public Platform::Testing::EngineTest {
protected:
    // Without persistent settings NextRun would have no file to find the setters' values in.
    Platform::Testing::HeadlessOptions Options() override {
        Platform::Testing::HeadlessOptions options;
        options.engine.persistentSettings = true;
        return options;
    }
    // The two extra skins are registered once the engine is up, under the "Skins/" folder, while
    // the tests load and save them by the bare name.
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"Skins/skin_red", "Skins/skin_gold"}) {
            registrations_.push_back(Platform::Resources::Register(name, [] { return std::make_unique<Skin>(); }));
        }
    }
    void TearDown() override {
        for (const auto id : registrations_) Platform::Resources::Unregister(id);
        EngineTest::TearDown();
    }
    // The stored settings as the next run of the game reads them from the file.
    std::unique_ptr<SettingsStore> NextRun() { return SettingsStore::Open(headless().dataFolder() / "settings.db"); }

    // A null skin becomes "(none)" instead of being skipped, so a gap in the list keeps its place
    // and can be compared as text.
    static std::vector<std::string> Names(const std::vector<Skin*>& skins) {
        std::vector<std::string> names;
        for (const Skin* skin : skins) names.push_back(skin ? skin->name() : "(none)");
        return names;
    }

private:
    // Ids of the two skins registered in SetUp; TearDown needs them to unregister the skins before
    // the engine goes down.
    std::vector<Platform::Resources::RegistrationId> registrations_;
};

TEST_F(SaveControllerTest, AFreshInstallStartsFromTheDefaults) {
    EXPECT_EQ(SaveController::GetBestScore(), 0);
    EXPECT_EQ(SaveController::GetPassedLevels(), 0);
    EXPECT_EQ(SaveController::GetMoney(), 0);
    EXPECT_EQ(SaveController::GetFinishInRow(), 0);
    EXPECT_EQ(SaveController::GetMoneyMultiplication(), 1);
    EXPECT_EQ(SaveController::GetLastBonusSkinLevel(), 0);
    EXPECT_TRUE(SaveController::GetVibrationState());
    EXPECT_TRUE(SaveController::GetMusicState());
    ASSERT_NE(SaveController::GetCurrentSkin(), nullptr);
    EXPECT_EQ(SaveController::GetCurrentSkin()->name(), "skin_0");
    EXPECT_EQ(Names(SaveController::GetUnlockedSkins()), std::vector<std::string>{"skin_0"});
}

TEST_F(SaveControllerTest, EverySetterIsOnDiskAtOnceUnderItsKey) {
    using Stored = std::variant<int, std::string>;
    // The type held in stored decides how the value is read back: an int through GetInt, a string
    // through GetString.
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string_view key;
        Stored stored;
    };
    // The rows build on one another and can't be reordered freely: money goes 300, then 300 + 45 =
    // 345, then 345 - 400 = -55, which shows that a debt is kept and not cut to zero. The last row
    // shows two more rules: skin_0 is written into the list though no row unlocks it, and skin_red
    // is absent because choosing a skin doesn't unlock it.
    const Case cases[] = {
        {"best score", [] { SaveController::SetBestScore(740); }, "best_score", 740},
        {"levels passed", [] { SaveController::SetPassedLevels(12); }, "passed_levels", 12},
        {"money", [] { SaveController::SetMoney(300); }, "money", 300},
        {"money added", [] { SaveController::AddMoney(45); }, "money", 345},
        {"money spent past zero", [] { SaveController::SubtractMoney(400); }, "money", -55},
        {"wins in a row", [] { SaveController::SetFinishInRow(2); }, "finish_in_row", 2},
        {"one more win", [] { SaveController::AddFinishInRow(); }, "finish_in_row", 3},
        {"a loss", [] { SaveController::ResetFinishInRow(); }, "finish_in_row", 0},
        {"bonus-skin level", [] { SaveController::SetLastBonusSkinLevel(9); }, "last_bonus_skin_level", 9},
        {"vibration off", [] { SaveController::SetVibrationState(false); }, "vibration", 0},
        {"music off", [] { SaveController::SetMusicState(false); }, "music", 0},
        {"music on", [] { SaveController::SetMusicState(true); }, "music", 1},
        {"any switch", [] { SaveController::SetBoolSetting("tutorial_seen", true); }, "tutorial_seen", 1},
        {"current skin", [] { SaveController::SetCurrentSkin(Skin::Load("skin_red")); }, "current_skin",
         std::string("skin_red")},
        {"unlocked skin", [] { SaveController::UnlockSkin(Skin::Load("skin_gold")); }, "unlocked_skin",
         std::string("skin_0,skin_gold")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // The store is opened anew after each change, with no further step in between, so a setter
        // that delayed its write would fail here.
        const auto next = NextRun();
        if (const int* number = std::get_if<int>(&c.stored)) {
            // No row stores -999, so a missing key can't pass for a stored value; with 0 as the
            // fallback, the "a loss" and "off" rows would pass on a missing key.
            EXPECT_EQ(next->GetInt(c.key, -999), *number);
        } else {
            EXPECT_EQ(next->GetString(c.key), std::get<std::string>(c.stored));
        }
    }
    // The getters must agree with the last row written for each key: music was switched off and
    // then on again, while vibration was only switched off.
    EXPECT_EQ(SaveController::GetMoney(), -55);
    EXPECT_TRUE(SaveController::GetMusicState());
    EXPECT_FALSE(SaveController::GetVibrationState());
    EXPECT_EQ(SaveController::GetCurrentSkin()->name(), "skin_red");
}

TEST_F(SaveControllerTest, ASwitchIsOnWhileAbsentOrExactlyOne) {
    struct Case {
        const char* name;
        std::function<void()> store;
        bool on;
    };
    // A key that is missing and a key with a useless value are treated differently: only the
    // missing one gives the default, while 2, -1 and the text "1" all count as off.
    const Case cases[] = {
        {"absent", [] { PlayerPrefs::DeleteKey("music"); }, true},
        {"1", [] { PlayerPrefs::SetInt("music", 1); }, true},
        {"0", [] { PlayerPrefs::SetInt("music", 0); }, false},
        {"2", [] { PlayerPrefs::SetInt("music", 2); }, false},
        {"-1", [] { PlayerPrefs::SetInt("music", -1); }, false},
        {"a text", [] { PlayerPrefs::SetString("music", "1"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        EXPECT_EQ(SaveController::GetMusicState(), c.on);
        // Here the fallback is false, so the absent row must give false although GetMusicState
        // gives true for it; in the other rows the key exists and both getters agree.
        EXPECT_EQ(SaveController::GetBoolSetting("music", false), c.on && PlayerPrefs::HasKey("music"));
    }
}

TEST_F(SaveControllerTest, TheStreakSetsTheMultiplier) {
    // The multiplier is the streak plus one, held between 1 and 4: a streak of 2 gives 3, 7 would
    // give 8 but stops at 4, and -1 stays at 1.
    const std::pair<int, int> table[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {7, 4}, {-1, 1}};
    for (const auto& [row, multiplier] : table) {
        SaveController::SetFinishInRow(row);
        EXPECT_EQ(SaveController::GetMoneyMultiplication(), multiplier) << row;
    }
}

TEST_F(SaveControllerTest, SkinsWithoutAnAssetFallBackOrDropOut) {
    // The name is written past SetCurrentSkin, as if a saved skin had since been taken out of the
    // game.
    PlayerPrefs::SetString("current_skin", "skin_sold_out");
    EXPECT_EQ(SaveController::GetCurrentSkin(), Skin::Load("skin_0")) << "the very asset, not a copy";

    SaveController::UnlockSkin(Skin::Load("skin_red"));
    EXPECT_EQ(NextRun()->GetString("unlocked_skin"), "skin_0,skin_red");

    // Reading keeps an unknown name as a null entry in its place, but the next unlock writes the
    // list without it: skin_sold_out is gone, and skin_gold is added at the end.
    PlayerPrefs::SetString("unlocked_skin", "skin_0,skin_sold_out,skin_red");
    EXPECT_EQ(Names(SaveController::GetUnlockedSkins()), (std::vector<std::string>{"skin_0", "(none)", "skin_red"}));
    SaveController::UnlockSkin(Skin::Load("skin_gold"));
    EXPECT_EQ(NextRun()->GetString("unlocked_skin"), "skin_0,skin_red,skin_gold");

    // Both setters refuse null with an exception, and the stored list must be the same afterwards
    // as before.
    EXPECT_THROW(SaveController::UnlockSkin(nullptr), Platform::ArgumentNullException);
    EXPECT_THROW(SaveController::SetCurrentSkin(nullptr), Platform::ArgumentNullException);
    EXPECT_EQ(NextRun()->GetString("unlocked_skin"), "skin_0,skin_red,skin_gold");
}

TEST_F(SaveControllerTest, SumsStopAtTheEndsOfAnInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Five below the top, adding 100 would pass the largest int by 95; the sum stops there and
    // doesn't wrap to a negative amount.
    SaveController::SetMoney(kMax - 5);
    SaveController::AddMoney(100);
    EXPECT_EQ(SaveController::GetMoney(), kMax);
    SaveController::SetMoney(kMin + 5);
    SaveController::SubtractMoney(kMax);
    EXPECT_EQ(SaveController::GetMoney(), kMin);
    // The smallest int has no positive counterpart: 0 - kMin is kMax + 1, so subtracting by
    // negating the argument first would overflow. The result must stop at kMax.
    SaveController::SetMoney(0);
    SaveController::SubtractMoney(kMin);
    EXPECT_EQ(SaveController::GetMoney(), kMax);
    SaveController::SetFinishInRow(kMax);
    SaveController::AddFinishInRow();
    EXPECT_EQ(SaveController::GetFinishInRow(), kMax);
}

}  // namespace
}  // namespace TowerGame
