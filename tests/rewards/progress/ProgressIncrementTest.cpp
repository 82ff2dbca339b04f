// Increments of quests and achievements, and the questions about one item.

#include <gtest/gtest.h>

#include "ProgressTestSupport.h"

namespace ProgressTesting {
namespace {

using Status = ProgressItemStatus;
using Data = ProgressTracker::ProgressData;
using TestSupport::MessageOf;

class ProgressIncrementTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        // "repeat" differs from "daily" by its third argument, and it is the quest used below for
        // cooldowns. "steps" must stay the first achievement, because a later test changes its
        // overshoot setting by index.
        config.quests = {Quest("daily", 3), Quest("repeat", 2, true)};
        config.achievements = {Achievement("steps", {{0, 10}, {5, 20}}, true), Achievement("last", {{0, 5}, {5, 8}}),
                               Achievement("short", {{0, 3}, {3, 6}})};
    }

    // Starts on the stored progress and counts the events.
    void Start(const Data& stored) {
        StoreProgress(stored);
        // A failed ASSERT leaves only this helper and not the test that called it.
        ASSERT_EQ(StartTracker().CurrentState(), PromiseState::Resolved);
        tracker().OnQuestUpdated().Add([this](const QuestData& quest) { questEvents.push_back(quest); });
        tracker().OnAchievementUpdated().Add([this](const AchievementData& a) { achievementEvents.push_back(a); });
        // Lines logged during the start are dropped, so the tests can compare the whole log with
        // what their own calls wrote.
        log().Clear();
    }

    std::vector<QuestData> questEvents;
    std::vector<AchievementData> achievementEvents;
};

// Works on its own copy of the record, which must have at least one step, since at(0) throws
// otherwise.
AchievementData FirstClaimed(AchievementData achievement) {
    achievement.steps.at(0).rewardClaimed = true;
    return achievement;
}

TEST_F(ProgressIncrementTest, AnActiveQuestGrowsToItsTargetAndAnyOtherStatusOnlyLogsItsName) {
    // Adding 5 to a quest at 1 of 3 would give 6, so it is cut to the target of 3. The claimed
    // quest is refused at 1 of 3, so the claim decides and not the progress. The last one is at 0
    // but unlocks only 100 seconds after the clock's start.
    const struct {
        QuestData stored;
        std::int32_t progress;
        const char* refusal;
    } cases[] = {
        {QuestState("daily", 1), 3, nullptr},
        {QuestState("daily", 3), 3, "Completed"},
        {QuestState("daily", 1, {.rewardClaimed = true}), 1, "Rewarded"},
        {QuestState("repeat", 0, {.unlockTimestamp = kClockStart + 100}), 0, "OnCooldown"},
    };
    for (const auto& c : cases) {
        questEvents.clear();
        Start({{}, {c.stored}});
        const auto increment = tracker().IncrementQuest(c.stored.id, 5);
        // A refused increment resolves as well; only the log and the missing event tell it from an
        // accepted one.
        EXPECT_RESOLVED(increment);
        EXPECT_EQ(tracker().FindQuestData(c.stored.id)->progress, c.progress) << c.refusal;
        if (c.refusal) {
            EXPECT_TRUE(questEvents.empty()) << c.refusal;
            EXPECT_EQ(TrackerLines(Platform::LogType::Error),
                      std::vector<std::string>{"Cannot increment quest with id '" + c.stored.id +
                                               "'! Current status is " + c.refusal});
        } else {
            ASSERT_EQ(questEvents.size(), 1u);
            EXPECT_EQ(questEvents[0].progress, 3);
        }
    }
}

TEST_F(ProgressIncrementTest, UnknownIdsAreRejectedAndAmountsOfZeroOrLessChangeNothing) {
    // "gone" and "orphan" have stored records but no configuration, unlike the ids "nothing" and
    // "none", which have neither.
    Start({{AchievementState("steps", {0}), AchievementState("gone", {0})},
           {QuestState("daily", 0), QuestState("orphan", 0)}});

    // An id without a record is rejected with KeyNotFound, and the message is the id.
    for (const auto& rejected : {tracker().IncrementQuest("nothing", 1), tracker().IncrementAchievement("none", 1)}) {
        EXPECT_REJECTED(rejected);
        rejected.Catch([](const std::exception_ptr& error) {
            EXPECT_TRUE(Platform::IsKind(error, Platform::ExceptionKind::KeyNotFound));
            EXPECT_TRUE(MessageOf(error) == "nothing" || MessageOf(error) == "none");
        });
    }
    // An amount of zero or less resolves without an event or a log line, so it is not treated as
    // an error.
    EXPECT_RESOLVED(tracker().IncrementQuest("daily", 0));
    EXPECT_RESOLVED(tracker().IncrementQuest("daily", -4));
    EXPECT_RESOLVED(tracker().IncrementAchievement("steps", 0));
    EXPECT_EQ(tracker().FindQuestData("daily")->progress, 0);
    EXPECT_TRUE(questEvents.empty());
    EXPECT_TRUE(achievementEvents.empty());

    // A record whose configuration is gone is kept, but nothing adds to it.
    EXPECT_RESOLVED(tracker().IncrementQuest("orphan", 1));
    EXPECT_RESOLVED(tracker().IncrementAchievement("gone", 1));
    // The log holds these two lines alone, so neither the rejected ids nor the zero amounts wrote
    // one.
    EXPECT_EQ(TrackerLines(Platform::LogType::Error),
              (std::vector<std::string>{"Cannot increment quest with id 'orphan'! Doesn't exist",
                                        "Cannot find Achievement config with id 'gone'!"}));
    EXPECT_TRUE(questEvents.empty());
    EXPECT_TRUE(achievementEvents.empty());
}

TEST_F(ProgressIncrementTest, AStepPastItsTargetCarriesTheSurplusOnlyWithOvershootAndNeverPastTheLastStep) {
    // In the first case 8 + 7 = 15 fills step 0 to 10, and the surplus of 5 is added to step 1's
    // startAmount of 5, which gives 10. Without overshoot the surplus is lost and the current step
    // stays 0. The last step has nowhere to carry to, so 5 + 500 stops at 20. After the claimed
    // step the 3 lands in step 1 as 5 + 3 = 8. With the records missing, step 0 is made at 0 and
    // step 1 at 5 + 4 = 9.
    const struct {
        const char* name;
        bool overshoot;
        AchievementData stored;
        std::int32_t amount;
        std::vector<std::int32_t> steps;
        std::int32_t currentStep;
    } cases[] = {
        {"into the next step", true, AchievementState("steps", {8}), 7, {10, 10}, 1},
        {"without overshoot", false, AchievementState("steps", {8}), 7, {10}, 0},
        {"the last step, far past", true, AchievementState("steps", {10, 5}, 1), 500, {10, 20}, 1},
        {"a claimed step still counts", true, FirstClaimed(AchievementState("steps", {10})), 3, {10, 8}, 1},
        // A record from the backend may lack the steps up to its current one: they start at their startAmount.
        {"missing step records", true, AchievementState("steps", {}, 1), 4, {0, 9}, 1},
        {"past the steps", true, AchievementState("steps", {10, 20}, 2), 4, {10, 20}, 2},
    };
    for (const auto& c : cases) {
        // Changed before Start, so the tracker starts with the case's setting.
        config.achievements[0].allowOvershoot = c.overshoot;
        achievementEvents.clear();
        Start({{c.stored}, {}});
        EXPECT_RESOLVED(tracker().IncrementAchievement("steps", c.amount)) << c.name;
        // One event is raised per increment, even when two steps change or, past the last step,
        // none does.
        ASSERT_EQ(achievementEvents.size(), 1u) << c.name;
        std::vector<std::int32_t> steps;
        for (const auto& step : achievementEvents[0].steps) steps.push_back(step.progress);
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_EQ(achievementEvents[0].currentStep, c.currentStep) << c.name;
    }
}

TEST_F(ProgressIncrementTest, ProgressAndStatusQuestionsAnswerForKnownItemsAndMinusOneOrObsoleteOtherwise) {
    // "last" has moved past both of its configured steps. "short" is at step 1 but has a record
    // only for step 0. "repeat" has reached its target of 2 but unlocks 90 seconds from now.
    Start({{AchievementState("steps", {10, 7}, 1), AchievementState("last", {5, 8}, 2),
            AchievementState("short", {3}, 1)},
           {QuestState("daily", 2), QuestState("repeat", 2, {.unlockTimestamp = kClockStart + 90})}});
    EXPECT_EQ(tracker().GetQuestProgress("daily"), (ItemProgress{2, 3}));
    EXPECT_EQ(tracker().GetQuestProgress("missing"), (ItemProgress{-1, -1}));
    EXPECT_EQ(tracker().GetAchievementProgress("steps"), (AchievementProgress{7, 20, 1}));
    // Past the configured steps, or past the record's own: the last target as reached, with the step.
    EXPECT_EQ(tracker().GetAchievementProgress("last"), (AchievementProgress{8, 8, 2}));
    EXPECT_EQ(tracker().GetAchievementProgress("short"), (AchievementProgress{6, 6, 1}));
    EXPECT_EQ(tracker().GetAchievementProgress("missing"), (AchievementProgress{-1, -1, -1}));
    EXPECT_EQ(tracker().GetQuestStatus("daily"), Status::Active);
    // The cooldown takes precedence over the reached target, so the status is not Completed.
    EXPECT_EQ(tracker().GetQuestStatus("repeat"), Status::OnCooldown);
    EXPECT_EQ(tracker().GetQuestStatus("missing"), Status::Obsolete);
    EXPECT_EQ(tracker().GetAchievementStatus("last"), Status::Rewarded);
    EXPECT_EQ(tracker().GetAchievementStatus("missing"), Status::Obsolete);
    EXPECT_EQ(tracker().GetQuestCooldown("repeat").Ticks(), 90 * Platform::TimeSpan::TicksPerSecond);
    // A quest without a cooldown answers zero rather than a negative time.
    EXPECT_EQ(tracker().GetQuestCooldown("daily").Ticks(), 0);
    EXPECT_EQ(tracker().GetQuestConfig("daily")->targetAmount, 3);
    EXPECT_FALSE(tracker().GetQuestConfig("missing"));
    EXPECT_FALSE(tracker().GetAchievementConfig(""));
    // The four lines come from the progress and status questions about "missing", in the order
    // they were asked. Asking for a configuration directly returns nothing and logs nothing.
    EXPECT_EQ(TrackerLines(Platform::LogType::Error),
              (std::vector<std::string>{
                  "Cannot find Quest config with id 'missing'!", "Cannot find Achievement config with id 'missing'!",
                  "Cannot find Quest config with id 'missing'!", "Cannot find Achievement config with id 'missing'!"}));
}

}  // namespace
}  // namespace ProgressTesting
