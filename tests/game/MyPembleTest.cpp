/*
 * Checks the game's analytics events and its use of the reward layer, before and after that layer
 * has booted. Events are compared both in the log and in the fixture's analytics record. The boot
 * tests hold the reward layer back, set up objects and flags while it is pending, then release it
 * and look at what was decided.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "game/KlemborObjectController.h"
#include "game/MyPemble.h"
#include "platform/engine/GameObject.h"
#include "promises/Promise.h"
#include "rewards/sdk/Klembor.h"

namespace TowerGame {
namespace {

using Event = MyPemble::Event;
using KlemborSDK::Klembor;
using Platform::GameObject;
using Platform::LogType;
using Strings = std::vector<std::string>;

constexpr std::string_view kLogged = "[MyPemble Logger]: Logged event - ";

class MyPembleTest : public Testing::GameSceneTest {
protected:
    // The analytics events the game sent, in order; each is in the log as well.
    Strings Events() {
        // Rebuilds the list from the log by cutting off the prefix, then compares it with the
        // recorded events. A test must therefore clear the log and the analytics together, or the
        // two lists differ.
        Strings lines;
        for (const std::string& line : log().Messages(LogType::Log)) {
            if (line.starts_with(kLogged)) lines.push_back(line.substr(kLogged.size()));
        }
        EXPECT_EQ(lines, AnalyticsEvents());
        return AnalyticsEvents();
    }
};

// The reward layer boots from the scene's bootstrap, held until the test lets it finish.
class MyPembleBootTest : public MyPembleTest {
protected:
    bool RewardLayer() const override { return true; }
    bool HoldRewardBoot() const override { return true; }
};

// ClickToGame appends its argument, so "abc" gives click_to_game_abc. An event without a name of
// its own is sent as "e_" plus its enumerator, or plus its number when it has none, as 11 shows.
TEST_F(MyPembleTest, EveryEventIsSentAndLoggedUnderItsName) {
    const struct {
        Event event;
        const char* argument;
        const char* name;
    } cases[] = {
        {Event::AdReward, "", "ad_reward_klembor"},
        {Event::Buy, "", "buy"},
        {Event::BuyUpgrade, "", "buy_upgrade"},
        {Event::Lose, "", "lose"},
        {Event::Win, "", "win"},
        {Event::SecondChance, "", "second_chance"},
        {Event::Money2X, "", "money_x2"},
        {Event::Interstitial, "", "interstitial"},
        {Event::ClickToBanner, "", "click_to_banner"},
        {Event::ClickToGame, "abc", "click_to_game_abc"},
        {Event::GetFreeSkinForAds, "", "e_GetFreeSkinForAds"},
        {static_cast<Event>(11), "", "e_11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log().Clear();
        ClearAnalytics();
        MyPemble::LogEventSilent(c.event, c.argument);
        EXPECT_EQ(log().Messages(LogType::Log), Strings{std::string(kLogged) + c.name});
        EXPECT_EQ(AnalyticsEvents(), Strings{c.name});
    }
}

TEST_F(MyPembleTest, BeforeTheRewardLayerIsUpTheRewardEventIsSentAndNoInterstitialShows) {
    log().Clear();
    ClearAnalytics();
    MyPemble::LogEvent(Event::AdReward, "");
    EXPECT_EQ(Events(), Strings{"ad_reward_klembor"}) << "the quest's rejection is not awaited";
    bool resolved = false;
    // No frame runs before the check, so the promise has to be resolved by the time Done returns,
    // even though nothing is shown.
    MyPemble::ShowInterstitialAds().Done([&] { resolved = true; });
    EXPECT_TRUE(resolved);
    EXPECT_FALSE(MyPemble::AdIntersitialReady());
    EXPECT_FALSE(MyPemble::AdRewardedReady());
    EXPECT_EQ(Events(), Strings{"ad_reward_klembor"});
}

TEST_F(MyPembleBootTest, RewardObjectsStayHiddenUntilTheRewardLayerIsUpAndThenDecideOnce) {
    ASSERT_FALSE(Klembor::Initialized());
    GameObject* entry = GameObject::Create("Entry");
    entry->AddComponent<KlemborObjectController>();
    EXPECT_FALSE(entry->activeSelf());
    GameObject* left = GameObject::Create("Left");
    left->AddComponent<KlemborObjectController>();
    // Destroyed while still waiting for the boot, so the release below must cope with a waiting
    // object that is gone.
    Platform::Object::Destroy(left);
    Frame();

    MyPemble::Init();
    // Called twice on purpose, and both times before the modules are up: the banner has to wait
    // for the boot.
    MyPemble::Init();
    EXPECT_FALSE(Ads().bannerShown.Value());
    // Both flags are set before the release, because the waiting object decides at the moment the
    // boot finishes.
    Tracker().isAppLive.SetValue(true);
    Tracker().atLeastOneAchievementCompleted = true;
    ReleaseRewardBoot();
    ASSERT_TRUE(Klembor::Initialized());
    EXPECT_TRUE(entry->activeSelf()) << "live, and the gate is open";
    EXPECT_TRUE(Ads().bannerShown.Value()) << "Init turns the banner on once the modules are up";
    // Decided once.
    Tracker().isAppLive.SetValue(false);
    entry->SetActive(false);
    // Enabling the object again with the app no longer live would hide it if the decision were
    // taken anew.
    entry->SetActive(true);
    EXPECT_TRUE(entry->activeSelf());
}

TEST_F(MyPembleBootTest, AnInterstitialRefusedByTheFrequencySendsNoEvent) {
    ReleaseRewardBoot();
    ASSERT_TRUE(Klembor::Initialized());
    log().Clear();
    ClearAnalytics();
    bool rejected = false;
    MyPemble::ShowInterstitialAds().Catch([&](const std::exception_ptr&) { rejected = true; });
    EXPECT_TRUE(rejected) << "every second one shows";
    EXPECT_EQ(Events(), Strings{});
    // The second request is the one let through: of the two, one reaches the ads module and one
    // event is sent.
    MyPemble::ShowInterstitialAds();
    EXPECT_EQ(Ads().interstitialCalls, Strings{"general_ad"});
    EXPECT_EQ(Events(), Strings{"interstitial"});
}

}  // namespace
}  // namespace TowerGame
