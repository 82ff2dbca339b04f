/*
 * Plays the game scene with the reward application booted, and checks how losses, wins and
 * rewarded adverts change the game's state, its events, its quest calls and the requests made to
 * the scripted modules. A typical test scripts an advert, loads a level, loses or wins it with the
 * pointer held, and then answers the offer through GiveSecondChance. The advert has to be scripted
 * before the loss, since the offer is decided there. The scripted modules keep their call lists
 * for the whole test, so a later expectation also sees the earlier calls unless the test clears
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "game/KlemborObjectController.h"
#include "game/MyPemble.h"
#include "game/SaveController.h"
#include "game/StartLevelController.h"
#include "platform/engine/Application.h"
#include "rewards/sdk/Klembor.h"

namespace TowerGame {
namespace {

using KlemborSDK::Klembor;
using Platform::GameObject;
using Platform::LogType;
using Strings = std::vector<std::string>;

// The game scene as the program has it: its bootstrap boots the reward layer.
class GameRewardsTest : public Testing::GameSceneTest {
protected:
    // Makes the base SetUp register the test manifest and boot the real game scene instead of the
    // one without rewards.
    bool RewardLayer() const override { return true; }
    void SetUp() override {
        GameSceneTest::SetUp();
        Frames(3);
        // A fatal failure in SetUp keeps the test body from running, so no test meets a
        // half-booted reward layer.
        ASSERT_TRUE(Klembor::Initialized());
        // The log and the recorded events are cleared together because Events() compares them with
        // each other; clearing one alone would leave traces of the boot in the other.
        log().Clear();
        ClearAnalytics();
    }
    // The countdown's coroutine handle stands for the offer: set while the player may still
    // answer, empty once the chance is taken or has run out.
    bool Offered() const { return static_cast<bool>(game().secondChanceCoroutine); }
};

TEST_F(GameRewardsTest, TheRewardLayerBootsBesideTheGameWhichKeepsItsFrameRate) {
    EXPECT_TRUE(Klembor::Initialized());
    EXPECT_EQ(Platform::Application::targetFrameRate(), 60);
    EXPECT_FALSE(game().isGameStartMenuDisabled) << "the level waits for its first press, not for the reward layer";
}

TEST_F(GameRewardsTest, ASecondChanceIsOfferedOnlyForALossWithItsSwitchALimitLeftAndAnAdvertReady) {
    // The first row meets every condition and each other row takes away exactly one, so a wrong
    // result points at its condition.
    const struct {
        const char* name;
        bool active;
        int limit;
        bool advert;
        bool offered;
    } cases[] = {
        {"all there", true, 1, true, true},
        {"switched off", false, 1, true, false},
        {"no chances", true, 0, true, false},
        {"no advert", true, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings().isSecondChanceActive = c.active;
        settings().secondChanceLimit = c.limit;
        // An offer that isn't taken leaves its advert in the script. Without this the advert from
        // the "no chances" row would still be ready in the "no advert" row.
        Ads().script.clear();
        if (c.advert) AdvertReady();
        Load(0);
        LoseWith(20);
        EXPECT_EQ(Offered(), c.offered);
        EXPECT_EQ(game().levelController->secondChanceContainer->activeSelf(), c.offered);
        // The limit is spent by the offer and not by its acceptance: a limit of 1 reads 0 as soon
        // as the offer stands, and stays 1 when the switch is off.
        EXPECT_EQ(game().secondChanceLimitCounter, c.offered ? c.limit - 1 : c.limit);
    }
    // Never for a win.
    settings().isSecondChanceActive = true;
    settings().secondChanceLimit = 1;
    // All the conditions for an offer hold again, so only the kind of ending can keep it away.
    AdvertReady();
    Load(0);
    Win();
    EXPECT_FALSE(Offered());
}

TEST_F(GameRewardsTest, TakingTheSecondChanceGoesOnWithANewBallAfterTheAdvertAndItsEventsInOrder) {
    settings().secondChanceLimit = 1;
    AdvertReady();
    Load(0);
    LoseWith(20);
    ASSERT_TRUE(Offered());
    Frames(30);
    game().GiveSecondChance();
    EXPECT_TRUE(log().Contains(LogType::Log, "Give second chance"));
    EXPECT_EQ(Ads().loadingWindowCalls, Strings{"second_chance"});
    // The screen's own event, then the quest, then the adapter's event.
    EXPECT_EQ(Events(), (Strings{"lose", "second_chance", "ad_reward_klembor"}));
    EXPECT_EQ(Tracker().calls, Strings{"IncrementQuest grab_reward 1"});
    // No frame has run since the button: the advert's answer, the reward and the reset of the
    // ending all happen inside GiveSecondChance. The ball is looked for only after the next frame.
    EXPECT_FALSE(Offered());
    EXPECT_EQ(game().endingType, EndingTypes::NONE);
    EXPECT_FALSE(game().isGameEnded);
    EXPECT_FALSE(game().levelController->gameEndUIParent->activeSelf());
    Frame();
    EXPECT_NE(game().Player, nullptr);
    EXPECT_EQ(game().CrackedPlayer, nullptr);
    EXPECT_EQ(game().currentLevel, 0) << "the tower as it stands";

    // The limit is spent for this level: the next loss offers nothing; a new level has it again.
    AdvertReady();
    Frames(40);
    MakeRing(*TopRing(), true);
    Frames(40);
    ASSERT_TRUE(HoldUntil([&] { return game().endingType != EndingTypes::NONE; }));
    Release();
    // An advert was made ready again before this loss, so the missing offer comes from the spent
    // limit and not from an empty script.
    EXPECT_FALSE(Offered());
    Load(0);
    EXPECT_EQ(game().secondChanceLimitCounter, 1);
}

TEST_F(GameRewardsTest, ASecondChanceWhoseAdvertIsNotWatchedReplaysTheLevel) {
    // The advert is ready but doesn't pay. The offer therefore appears as usual, and the
    // difference shows only after the button: no quest, no reward event, and a rebuilt level
    // instead of the standing tower.
    AdvertReady(false);
    Load(0);
    LoseWith(20);
    ASSERT_TRUE(Offered());
    Frames(30);
    game().GiveSecondChance();
    EXPECT_EQ(Events(), Strings{"lose"});
    EXPECT_EQ(Tracker().calls, Strings{});
    EXPECT_EQ(game().endingType, EndingTypes::NONE);
    EXPECT_FALSE(game().isGameStartMenuDisabled) << "the level again, from its start screen";
    EXPECT_EQ(BrokenRings(), 0);
}

TEST_F(GameRewardsTest, ASecondChanceAfterLosingOnTheLastRingWinsOnTheNextFrame) {
    AdvertReady();
    Load(0);
    // Stops with two objects in the tower, the last ring and the ending platform. The loss breaks
    // that ring too, so the chance goes on above the platform alone and the next frame completes
    // the level.
    LoseWith(1);
    ASSERT_TRUE(Offered()) << "the broken ring still counted";
    Frames(30);
    ASSERT_EQ(game().generatedLevelSteps.size(), 1u) << "only the ending platform stands";
    game().GiveSecondChance();
    EXPECT_EQ(Ads().loadingWindowCalls, Strings{"second_chance"});
    Frame();
    EXPECT_EQ(game().endingType, EndingTypes::COMPLETE);
    EXPECT_TRUE(game().isEnded);
    EXPECT_TRUE(game().levelController->firstEndContainer->activeInHierarchy()) << "the win screen";
}

TEST_F(GameRewardsTest, ACountdownThatRunsOutShowsTheLoseScreenAndALateButtonReplays) {
    settings().secondChanceTimeCounterMax = 2;
    AdvertReady();
    Load(0);
    LoseWith(20);
    ASSERT_TRUE(Offered());
    // 0.4 s + 0.99 s per number, then the hand-over routine ends a frame later.
    Frames(static_cast<int>((0.4f + 0.99f * 2) * 60) + 3);
    EXPECT_FALSE(Offered());
    EXPECT_FALSE(game().levelController->secondChanceContainer->activeSelf());
    EXPECT_TRUE(game().levelController->GameOverContainer()->activeInHierarchy());
    // The offer is already gone, so this press asks for no advert and starts the level again.
    game().GiveSecondChance();
    EXPECT_EQ(Ads().loadingWindowCalls, Strings{});
    EXPECT_EQ(game().endingType, EndingTypes::NONE);
    EXPECT_NE(game().Player, nullptr) << "never a screen without a ball and a panel";
    EXPECT_FALSE(game().isGameStartMenuDisabled);
}

TEST_F(GameRewardsTest, OnlyTheWinOfLevelEightAsksForARating) {
    for (const int level : {7, 8, 9}) {
        SCOPED_TRACE(level);
        Load(level);
        Win();
        // The counter runs on across the loop: 0 after level 7, 1 after level 8, and still 1 after
        // level 9, which shows that the last win added no request.
        EXPECT_EQ(RateUs().requests, level >= 8 ? 1 : 0);
    }
}

TEST_F(GameRewardsTest, TheWayToTheNextLevelShowsAnInterstitialByTheFacadesFrequency) {
    for (int win = 0; win < 2; ++win) {
        SCOPED_TRACE(win);
        Load(win);
        Win();
        game().RestartGame();
        // Leaves a little over a second at 60 frames a second for the passage to the next level.
        Frames(70);
        EXPECT_EQ(game().currentLevel, win + 1);
    }
    // The default countries' frequency is every second refused advert.
    EXPECT_EQ(Ads().interstitialCalls, Strings{"general_ad"});
    EXPECT_EQ(Events(), (Strings{"win", "win", "interstitial"}));
}

TEST_F(GameRewardsTest, EveryRewardedAdvertCountsAfterTheScreensOwnReward) {
    Strings order;
    AdvertReady();
    MyPemble::ShowRewardedAds(
        false,
        [&](bool watched) {
            order.push_back(watched ? "reward" : "none");
            // Copies the quest calls made up to the moment of the reward. Had the quest been
            // counted first, the list would hold a second entry after "reward".
            order.insert(order.end(), Tracker().calls.begin(), Tracker().calls.end());
        },
        "x2_reward", MyPemble::Event::Win);
    EXPECT_EQ(order, Strings{"reward"}) << "the quest after the screen's reward";
    EXPECT_EQ(Tracker().calls, Strings{"IncrementQuest grab_reward 1"});
    EXPECT_EQ(Events(), (Strings{"ad_reward_klembor", "win"}));

    log().Clear();
    ClearAnalytics();
    Tracker().calls.clear();
    AdvertReady(false);
    MyPemble::ShowRewardedAds(
        false, [&](bool watched) { order.push_back(watched ? "reward" : "none"); }, "bonus_skin",
        MyPemble::Event::AdReward);
    // The callback runs for an unwatched advert as well, with false, so a screen can rely on an
    // answer either way.
    EXPECT_EQ(order.back(), "none");
    EXPECT_EQ(Events(), Strings{});
    EXPECT_EQ(Tracker().calls, Strings{});
    EXPECT_EQ(Ads().loadingWindowCalls, (Strings{"x2_reward", "bonus_skin"}));
}

TEST_F(GameRewardsTest, TheRewardObjectsDecideOnceWhenTheRewardLayerIsUp) {
    Tracker().isAppLive.SetValue(true);
    Tracker().atLeastOneAchievementCompleted = true;
    GameObject* shown = GameObject::Create("Shown");
    shown->AddComponent<KlemborObjectController>();
    EXPECT_TRUE(shown->activeSelf()) << "the reward layer is up: at once";
    // Decided: a later change of the gate leaves it.
    Tracker().atLeastOneAchievementCompleted = false;
    // Switching the object off and on gives the component a chance to decide again; with the gate
    // now closed, a second decision would hide it.
    shown->SetActive(false);
    shown->SetActive(true);
    EXPECT_TRUE(shown->activeSelf());

    Tracker().isAppLive.SetValue(false);
    GameObject* notLive = GameObject::Create("NotLive");
    notLive->AddComponent<KlemborObjectController>();
    EXPECT_FALSE(notLive->activeSelf());
}

}  // namespace
}  // namespace TowerGame
