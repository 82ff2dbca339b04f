// The tracker with the real envelope against the embedded backend and its server functions, on the game's own
// configuration asset and title data.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "ProgressTestSupport.h"
#include "platform/backend/Backend.h"
#include "platform/backend/LocalBackend.h"
#include "platform/engine/DeviceClock.h"
#include "platform/json/Json.h"
#include "server/CloudFunctions.h"
#include "support/AwaitBackend.h"
#include "support/ScriptedBackend.h"

namespace ProgressTesting {
namespace {

namespace fs = std::filesystem;
using Platform::Backend::Backend;
using Platform::Backend::Testing::Await;

// A file that cannot be opened gives an empty string, not an exception.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fixture puts a logged-in embedded backend behind the tracker. Tests drive the tracker
// through frames, and look at the server's side by calling its functions as the same player
// through local.
class ProgressLocalBackendTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        const fs::path assets = fs::path(TOWER_SOURCE_DIR) / "assets";
        // The game's own asset replaces the configuration the tests otherwise build by hand, so
        // the ids and targets used below, such as "grab_reward" with 3, come from that asset.
        Platform::Json::FromJson(ReadFile(assets / "Resources" / "Configs" / "ProgressTrackerConfig.json"), config);
        realEnvelope = true;
        // The database lies in the test's own folder, so progress does not carry over between
        // tests. The fake clock makes the server's timestamps predictable, which the cooldown
        // check relies on.
        local = std::make_shared<Platform::Backend::LocalBackend>(
            Platform::Backend::LocalBackendOptions{.database = folder / "backend.db",
                                                   .titleData = assets / "Backend" / "title-data",
                                                   .functions = TowerServer::CloudFunctions::Table(),
                                                   .clock = std::make_shared<Platform::FakeDeviceClock>()});
        local->SetTitleId("LOCAL");
        ASSERT_TRUE(Await<Platform::Backend::LoginResult>(*local, [&](auto ok, auto fail) {
                        local->LoginWithCustomID({.CustomId = "player", .CreateAccount = true}, ok, fail);
                    }).ok());
        // The client is installed only after its login has succeeded, so a tracker started by a
        // test finds a player already logged in.
        Backend::SetClient(local);
    }
    void TearDown() override {
        // The base teardown runs while the client is still installed; only then is the client
        // cleared, so the next test does not inherit it.
        ProgressTest::TearDown();
        Backend::SetClient(nullptr);
    }

    // Runs frames, waiting for the backend's worker, until the condition holds.
    bool RunUntil(const std::function<bool()>& condition) {
        // Each turn runs a frame for the tracker and sleeps for a millisecond to give the worker
        // time. The limit of 2000 turns makes a condition that never comes true fail the test
        // after a few seconds instead of hanging it.
        for (int frame = 0; frame < 2000; ++frame) {
            if (condition()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The condition is looked at once more because the last frame ran after the last check in
        // the loop.
        return condition();
    }
    // A rejected promise counts as settled too, so callers check the outcome separately.
    bool Settled(const IPromise<>& promise) {
        return RunUntil([&] { return promise.CurrentState() != PromiseState::Pending; });
    }
    // A function of the server, called as the player.
    boost::json::value Server(const std::string& name) {
        const auto answer = Await<Platform::Backend::ExecuteCloudScriptResult>(
            *local, [&](auto ok, auto fail) { local->ExecuteCloudScript({.FunctionName = name}, ok, fail); });
        // A failed call gives a null JSON value, in which looking up a field fails the test.
        return answer.ok() ? answer.result().FunctionResult : boost::json::value();
    }
    // The result is -1 when the server has no record of the quest, which keeps that apart from a
    // progress of 0.
    std::int64_t ServerProgress(const char* quest) {
        const boost::json::value progress = Server("GetProgress");
        for (const auto& item : progress.at("quests").as_array()) {
            if (item.at("id") == quest) return item.at("progress").as_int64();
        }
        return -1;
    }

    std::shared_ptr<Platform::Backend::LocalBackend> local;
};

TEST_F(ProgressLocalBackendTest, AnIncrementReachesTheServersCopyAndComesBackToAFreshStart) {
    ASSERT_TRUE(Settled(StartTracker()));
    // A new player's progress is uploaded at once, and the server's checksum is the tracker's.
    EXPECT_EQ(Server("GetProgressSummary").at("md5").as_string(), tracker().LocalData().CalculateChecksum());
    EXPECT_TRUE(tracker().IsAppLive().Value());
    EXPECT_EQ(tracker().GetQuestProgress("grab_reward"), (ItemProgress{0, 3}));

    // Increments seconds apart, each asking for a sync.
    for (int increment = 0; increment < 2; ++increment) {
        headless().Frames(4, 1.0f);
        tracker().IncrementQuest("grab_reward", 1);
        tracker().IncrementAchievement("level_achievement", 1);
    }
    // Each check asks the server again, so this waits until both increments have arrived, whether
    // they came in one sync or two.
    ASSERT_TRUE(RunUntil([&] { return ServerProgress("grab_reward") == 2; }));

    // Nothing was stored locally (no pause): the next start is a first start, and takes the server's copy.
    ASSERT_TRUE(Settled(StartTracker()));
    EXPECT_EQ(tracker().GetQuestProgress("grab_reward"), (ItemProgress{2, 3}));
    EXPECT_EQ(tracker().GetAchievementProgress("level_achievement"), (AchievementProgress{2, 5, 0}));
}

TEST_F(ProgressLocalBackendTest, AClaimPaysTheQuestsRewardAndStartsItsCooldown) {
    ASSERT_TRUE(Settled(StartTracker()));
    // Five is more than the target of 3. The claim sets progress back to 0, and the surplus of 2
    // is not carried over.
    tracker().IncrementQuest("grab_reward", 5);
    const IPromise<> claim = tracker().ClaimQuestReward("grab_reward");
    ASSERT_TRUE(Settled(claim));
    EXPECT_RESOLVED(claim);
    // The wallet is told of the 15 exactly once, the same amount the server's wallet shows below.
    EXPECT_EQ(wallet().forcedRefreshes, std::vector<int>{15});
    // This is a copy, so the checks that follow all look at the record as it was right after the
    // claim.
    const QuestData quest = *tracker().FindQuestData("grab_reward");
    EXPECT_EQ(quest.progress, 0);
    EXPECT_EQ(quest.completedTimesAmount, 1);
    // The clock gives milliseconds and the record holds seconds, hence the division. The cooldown
    // is 24 * 3600 = 86,400 seconds. A fresh fake clock can stand in for the server's because both
    // start at the same time and neither is moved.
    EXPECT_EQ(quest.unlockTimestamp, Platform::FakeDeviceClock().UnixMilliseconds() / 1000 + 24 * 3600);
    EXPECT_EQ(tracker().GetQuestStatus("grab_reward"), ProgressItemStatus::OnCooldown);
    EXPECT_EQ(Server("GetWallet").at("rubyCredits"), 15);

    // Claimed again at once: the server refuses, and the record stays.
    const IPromise<> again = tracker().ClaimQuestReward("grab_reward");
    ASSERT_TRUE(Settled(again));
    EXPECT_REJECTED(again);
    again.Catch([](const std::exception_ptr& error) { EXPECT_EQ(TestSupport::MessageOf(error), "400"); });
    // Still 1: the refused claim neither counted a second completion nor undid the first.
    EXPECT_EQ(tracker().FindQuestData("grab_reward")->completedTimesAmount, 1);
}

TEST_F(ProgressLocalBackendTest, WithTheBackendOutOfReachTheStartStillSettles) {
    auto offline = std::make_shared<Platform::Testing::ScriptedBackend>();
    offline->Answer("LoginWithCustomID", Platform::Testing::ScriptedBackend::LoginAnswer("P1"));
    Backend::SetClient(offline);
    // The login succeeds so that the tracker has a player to make calls for; only the function
    // calls fail. Pump delivers the scripted answer before the tracker starts.
    Backend::Client().LoginWithCustomID({.CustomId = "device"}, {}, {});
    offline->Pump();
    // Several failures are queued because one start can make more than one function call.
    for (int call = 0; call < 8; ++call) {
        offline->Fail("ExecuteCloudScript", Platform::Backend::BackendError::Unavailable("Request timeout"));
    }
    const IPromise<> started = StartTracker();
    ASSERT_TRUE(Settled(started));
    EXPECT_RESOLVED(started);
    // The asset asks for the live check, and with no version answer the app stays not live. The
    // items below still exist, made from the configuration with progress 0.
    EXPECT_FALSE(tracker().IsAppLive().Value());
    EXPECT_EQ(tracker().GetQuestProgress("grab_reward"), (ItemProgress{0, 3}));
    EXPECT_EQ(tracker().GetAchievementProgress("test_achievement"), (AchievementProgress{0, 3, 0}));
}

}  // namespace
}  // namespace ProgressTesting
