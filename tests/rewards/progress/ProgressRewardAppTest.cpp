// The tracker in the game's reward application, booted from its own manifest and configuration with the real login,
// configuration, wallet and cloud-function modules, against the embedded backend and its server functions.

#include <gtest/gtest.h>

#include <memory>

#include "ProgressTestSupport.h"
#include "platform/backend/Backend.h"
#include "platform/backend/HttpBackendClient.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "rewards/RewardAppTest.h"
#include "rewards/progress/ProgressTracker.h"
#include "rewards/sdk/KlemborApp.h"

namespace ProgressTesting {
namespace {

using namespace OrvaneFramework;
using KlemborSDK::KlemborApp;
using KlemborSDK::ProgressTracker;
using Platform::Backend::Backend;

class ProgressRewardAppTest : public RewardTesting::RewardAppTest {
protected:
    IPromise<> Boot(bool forgetStoredProgress = false) {
        return RewardAppTest::Boot([&] {
            if (forgetStoredProgress) Platform::PlayerPrefs::DeleteKey("ProgressData");
        });
    }
    ProgressTracker& tracker() { return *dynamic_cast<ProgressTracker*>(KlemborApp::Main().Progress()); }

    std::int64_t ServerProgress(const char* quest) {
        const boost::json::value progress = Server("GetProgress");
        for (const auto& item : progress.at("quests").as_array()) {
            if (item.at("id") == quest) return item.at("progress").as_int64();
        }
        return -1;
    }
};

TEST_F(ProgressRewardAppTest, AnIncrementReachesTheServersCopyAndARestartGivesItBack) {
    ASSERT_TRUE(Settled(Boot()));
    ASSERT_TRUE(KlemborApp::Main().Auth()->LoggedIn());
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
    ASSERT_TRUE(RunUntil([&] { return ServerProgress("grab_reward") == 2; }));
    Platform::Application::Quit();
    Frames(1);
    EXPECT_NE(Platform::PlayerPrefs::GetString("ProgressData")
                  .find(R"("id":"grab_reward","rewardClaimed":false,"progress":2)"),
              std::string::npos);

    // A restart that finds nothing stored (a crash before the first pause) takes the server's copy.
    ASSERT_TRUE(Settled(Boot(true)));
    EXPECT_EQ(tracker().GetQuestProgress("grab_reward"), (ItemProgress{2, 3}));
    EXPECT_EQ(tracker().GetAchievementProgress("level_achievement"), (AchievementProgress{2, 5, 0}));
}

TEST_F(ProgressRewardAppTest, AClaimPaysTheQuestsRewardIntoTheWalletAndStartsItsCooldown) {
    ASSERT_TRUE(Settled(Boot()));
    tracker().IncrementQuest("grab_reward", 5);
    const IPromise<> claim = tracker().ClaimQuestReward("grab_reward");
    ASSERT_TRUE(Settled(claim));
    EXPECT_RESOLVED(claim);
    EXPECT_EQ(KlemborApp::Main().Wallet()->Credits().Value(), 15);
    EXPECT_EQ(Server("GetWallet").at("rubyCredits"), 15);
    const QuestData quest = *tracker().FindQuestData("grab_reward");
    EXPECT_EQ(quest.progress, 0);
    EXPECT_EQ(quest.completedTimesAmount, 1);
    EXPECT_EQ(quest.unlockTimestamp, kClockStart + 24 * 3600);
    EXPECT_EQ(tracker().GetQuestStatus("grab_reward"), ProgressItemStatus::OnCooldown);

    // Claimed again at once: the server refuses, and the record stays.
    const IPromise<> again = tracker().ClaimQuestReward("grab_reward");
    ASSERT_TRUE(Settled(again));
    EXPECT_REJECTED(again);
    EXPECT_EQ(tracker().FindQuestData("grab_reward")->completedTimesAmount, 1);
    EXPECT_EQ(KlemborApp::Main().Wallet()->Credits().Value(), 15);
}

TEST_F(ProgressRewardAppTest, WithTheBackendOutOfReachTheGameStillStarts) {
    // Nothing listens on port 1: every call is refused at once.
    Backend::SetClient(std::make_shared<Platform::Backend::HttpBackendClient>(
        Platform::Backend::HttpBackendOptions{.baseUrl = "http://127.0.0.1:1"}));
    const IPromise<> ready = Boot();
    ASSERT_TRUE(Settled(ready));
    EXPECT_RESOLVED(ready);
    EXPECT_FALSE(KlemborApp::Main().Auth()->LoggedIn());
    EXPECT_FALSE(tracker().IsAppLive().Value());
    EXPECT_EQ(tracker().GetQuestProgress("grab_reward"), (ItemProgress{0, 3}));
    EXPECT_RESOLVED(tracker().IncrementQuest("grab_reward", 1));
    EXPECT_EQ(tracker().GetQuestProgress("grab_reward"), (ItemProgress{1, 3}));
}

}  // namespace
}  // namespace ProgressTesting
