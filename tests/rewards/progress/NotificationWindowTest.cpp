/*
 * Checks the toast that announces a completed quest or achievement step, and the badge that marks
 * a waiting reward. The tests fill the scripted tracker's configurations and statuses, raise its
 * update events by hand and then look at the window stack, the toast's fields or the badge. Since
 * the events carry only a record, whatever else the listeners need has to be in the tracker before
 * an event is raised.
 */
#include <gtest/gtest.h>

#include <string>

#include "ProgressWindowTestSupport.h"
#include "platform/engine/GameObject.h"
#include "rewards/progress/ProgressNotificator.h"
#include "rewards/progress/detail/RewardLook.h"
#include "support/UiTest.h"

namespace ProgressWindowTesting {
namespace {

using Platform::GameObject;

class NotificationWindowTest : public ProgressWindowTest {
protected:
    // Raises the event last: by then the tracker already holds the configuration, with the name
    // and reward, and the Completed status.
    void CompleteQuest(const std::string& id) {
        Tracker().questConfigs[id] = Quest(id, 5, 5, 25).config;
        Tracker().questStatus[id] = Status::Completed;
        Tracker().questUpdated(Quest(id, 5, 5).data);
    }
};

TEST_F(NotificationWindowTest, ACompletedQuestOrStepShowsItsNameAndReward) {
    StartWindows();
    CompleteQuest("videos");
    Wait(0.25f);
    EXPECT_EQ(Stack(), Strings{"NotificationWindow"});
    EXPECT_TRUE(Toast().Arguments().isQuest);
    EXPECT_EQ(Toast().itemNameText->text(), "Watch 5 videos");
    EXPECT_EQ(Toast().rewardText->text(), "25");
    EXPECT_TRUE(Toast().questTitle->activeSelf());
    EXPECT_FALSE(Toast().achievementTitle->activeSelf());
    Wait(4);
    EXPECT_TRUE(Stack().empty());

    // The current step is the second, from 3 to 6, so the toast names 6 as the goal and not the
    // last step's 10.
    AchievementItem streak = Achievement("streak", {{0, 3}, {3, 6}, {6, 10}}, 1, 6);
    Tracker().achievementConfigs["streak"] = streak.config;
    Tracker().achievementStatus["streak"] = Status::Completed;
    Tracker().achievementUpdated(streak.data);
    Wait(0.25f);
    EXPECT_FALSE(Toast().Arguments().isQuest);
    EXPECT_EQ(Toast().itemNameText->text(), "Win 6 in a row");
    EXPECT_EQ(Toast().rewardText->text(), "20");
    EXPECT_TRUE(Toast().achievementTitle->activeSelf());
}

TEST_F(NotificationWindowTest, AnUpdateThatCompletesNothingShowsNoToast) {
    StartWindows();
    // Neither update has the status Completed: the quest is at 2 of 5, and the achievement's
    // reward is already taken.
    Tracker().questConfigs["videos"] = Quest("videos", 5, 2).config;
    Tracker().questStatus["videos"] = Status::Active;
    Tracker().questUpdated(Quest("videos", 5, 2).data);
    Tracker().achievementStatus["streak"] = Status::Rewarded;
    Tracker().achievementUpdated(Achievement("streak", {{0, 3}}, 1, 3).data);
    Wait(1);
    EXPECT_TRUE(Stack().empty());
}

TEST_F(NotificationWindowTest, ATappedToastOpensTheProgressWindowOnceItIsHidden) {
    StartWindows();
    CompleteQuest("videos");
    Wait(0.75f);
    EXPECT_TRUE(Platform::Testing::ClickOn(Toast().viewButton.get()));
    // The tap alone does not open the progress window; the toast is still the only one on the
    // stack until it has hidden.
    EXPECT_EQ(Stack(), Strings{"NotificationWindow"});
    Settle();
    EXPECT_EQ(Stack(), Strings{"ProgressTrackerWindow"});
}

TEST_F(NotificationWindowTest, AToastThatRunsOutOpensNothing) {
    StartWindows();
    // Set before the quest completes, so that the shorter stay applies to the toast about to be
    // shown.
    Toast().stayDuration = 0.5f;
    CompleteQuest("videos");
    Wait(0.25f);
    EXPECT_EQ(Stack(), Strings{"NotificationWindow"});
    Settle();
    EXPECT_TRUE(Stack().empty());
    // The further three seconds would reveal a progress window that opened late.
    Wait(3);
    EXPECT_TRUE(Stack().empty());
}

class ProgressNotificatorTest : public ProgressWindowTest {};

TEST_F(ProgressNotificatorTest, TheBadgeIsHiddenUntilTheModulesAreUpThenFollowsTheRewards) {
    GameObject* badge = nullptr;
    Platform::ObjectPtr<GameObject> entry;
    StartWindows({}, [&] {
        entry = GameObject::Create("Entry");
        badge = KlemborSDK::detail::RewardLook::MakeBadge(entry->transform());
        EXPECT_FALSE(badge->activeSelf());
    });
    EXPECT_FALSE(badge->activeSelf());
    // Changing the flag raises no event, so the badge stays as it was until the next update.
    Tracker().anyRewardAvailable = true;
    EXPECT_FALSE(badge->activeSelf());
    // An empty record is enough, because the badge asks the tracker about rewards and does not
    // read the event's data. Either kind of update makes it ask again.
    Tracker().achievementUpdated(AchievementData{});
    EXPECT_TRUE(badge->activeSelf());
    Tracker().anyRewardAvailable = false;
    Tracker().questUpdated(QuestData{});
    EXPECT_FALSE(badge->activeSelf());

    // Gone with its entry, it hears the tracker no more.
    GameObject::Destroy(entry.get());
    Wait(0.25f);
    // There is nothing left to check but that raising the event does not reach the destroyed
    // badge.
    Tracker().questUpdated(QuestData{});
}

}  // namespace
}  // namespace ProgressWindowTesting
