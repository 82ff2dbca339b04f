/*
 * Pins how an achievement record is read against its configuration. ThreeSteps and Record build
 * the configuration and the saved state, and the table test passes such pairs through status,
 * progress, normalized progress and reward. The record's currentStep indexes both the configured
 * steps and the record's own steps, and the two lists may differ in length. The later tests cover
 * the range check on that index and the making of a first record.
 */
#include "core/data/AchievementData.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace OrvaneFramework;
using Step = AchievementData::Step;

// Steps 0..10, 10..20, and 20..20.
AchievementConfig ThreeSteps() {
    AchievementConfig config;
    config.id = "smash";
    // Each entry is a reward, a start amount and a target amount. The rewards differ, so the table
    // shows which step was read.
    config.steps = {{10, 0, 10}, {20, 10, 20}, {30, 20, 20}};
    return config;
}

// The index is passed apart from the steps, so that a record can point past the end of its own
// list.
AchievementData Record(std::vector<Step> steps, std::int32_t currentStep) {
    AchievementData data;
    data.id = "smash";
    data.steps = std::move(steps);
    data.currentStep = currentStep;
    return data;
}

struct Case {
    std::string name;
    AchievementConfig config;
    AchievementData data;
    ProgressItemStatus status;
    ItemProgress progress;
    float normalized;
    std::int32_t reward;
};

TEST(AchievementData, StatusProgressAndReward) {
    const Step done{true, 10};
    // Normalized progress counts from the step's start and stays within 0 and 1: in the step
    // 10..20, 15 gives (15 - 10) / 10 = 0.5, 5 gives -0.5 and so 0, and 25 gives 1.5 and so 1. If
    // a configured step is absent from the record, progress reads as target of target and the
    // reward is 0.
    const Case cases[] = {
        {"first step under way", ThreeSteps(), Record({{false, 4}}, 0), ProgressItemStatus::Active, {4, 10}, 0.4f, 10},
        {"first step reached",
         ThreeSteps(),
         Record({{false, 10}}, 0),
         ProgressItemStatus::Completed,
         {10, 10},
         1.0f,
         10},
        {"first step claimed", ThreeSteps(), Record({done}, 0), ProgressItemStatus::Rewarded, {10, 10}, 1.0f, 10},
        {"halfway through the second",
         ThreeSteps(),
         Record({done, {false, 15}}, 1),
         ProgressItemStatus::Active,
         {15, 20},
         0.5f,
         20},
        {"below the second's start",
         ThreeSteps(),
         Record({done, {false, 5}}, 1),
         ProgressItemStatus::Active,
         {5, 20},
         0.0f,
         20},
        {"past the second's target",
         ThreeSteps(),
         Record({done, {false, 25}}, 1),
         ProgressItemStatus::Completed,
         {25, 20},
         1.0f,
         20},
        {"a step that starts at its target",
         ThreeSteps(),
         Record({done, done, {false, 20}}, 2),
         ProgressItemStatus::Completed,
         {20, 20},
         0.0f,
         30},
        {"past the last step",
         ThreeSteps(),
         Record({done, done, {true, 20}}, 3),
         ProgressItemStatus::Rewarded,
         {20, 20},
         1.0f,
         0},
        {"far past the last step", ThreeSteps(), Record({done}, 7), ProgressItemStatus::Rewarded, {20, 20}, 1.0f, 0},
        {"a step the record has not reached",
         ThreeSteps(),
         Record({done}, 1),
         ProgressItemStatus::Active,
         {20, 20},
         1.0f,
         0},
        {"an unreached step that starts at its target",
         ThreeSteps(),
         Record({done, done}, 2),
         ProgressItemStatus::Completed,
         {20, 20},
         1.0f,
         0},
        {"no configured steps",
         [] {
             AchievementConfig config;
             // A default configuration already holds one step, so the list must be emptied to
             // reach this case.
             config.steps.clear();
             return config;
         }(),
         Record({{false, 3}}, 0),
         ProgressItemStatus::Rewarded,
         {0, 0},
         1.0f,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AchievementData data = c.data;
        EXPECT_EQ(data.GetStatus(c.config), c.status);
        EXPECT_EQ(data.GetProgress(c.config), c.progress);
        EXPECT_FLOAT_EQ(data.GetProgressNormalized(c.config), c.normalized);
        EXPECT_EQ(data.GetReward(c.config), c.reward);
        // The id comes from the record, as the row without configured steps sets no id in its
        // configuration.
        EXPECT_EQ(data.GetId(), "smash");
    }
}

TEST(AchievementData, TheCurrentStepIsCheckedAgainstTheRecordsSteps) {
    AchievementData data = Record({{false, 1}, {false, 2}}, 1);
    // The step is returned by reference, so this write has to show up in the record itself.
    data.GetCurrentStep().progress = 12;
    EXPECT_EQ(data.steps[1].progress, 12);

    const AchievementConfig config = ThreeSteps();
    // With two steps in the record, 2 is the first index past the end, though the configuration
    // has a third step.
    for (const std::int32_t outside : {2, 3, -1}) {
        SCOPED_TRACE(outside);
        data.currentStep = outside;
        EXPECT_THROW(data.GetCurrentStep(), Platform::ArgumentOutOfRangeException);
        EXPECT_THROW(std::as_const(data).GetCurrentStep(), Platform::ArgumentOutOfRangeException);
    }
    // The index is still -1 from the loop's last round. A negative index is an error here, while 2
    // or 3 would be read as an unreached step or as past the last one.
    EXPECT_THROW(data.GetStatus(config), Platform::ArgumentOutOfRangeException);
    EXPECT_THROW(data.GetProgress(config), Platform::ArgumentOutOfRangeException);
    EXPECT_THROW(data.GetReward(config), Platform::ArgumentOutOfRangeException);
}

TEST(AchievementConfig, CreateAchievementStartsAtTheFirstStep) {
    AchievementConfig config = ThreeSteps();
    // A start other than 0 shows that the first record takes its progress from the step.
    config.steps[0].startAmount = 3;
    const AchievementData created = config.CreateAchievement();
    EXPECT_EQ(created.id, "smash");
    EXPECT_EQ(created.currentStep, 0);
    ASSERT_EQ(created.steps.size(), 1u);
    EXPECT_FALSE(created.steps[0].rewardClaimed);
    EXPECT_EQ(created.steps[0].progress, 3);

    const AchievementConfig fresh;
    ASSERT_EQ(fresh.steps.size(), 1u);
    EXPECT_EQ(fresh.CreateAchievement().steps[0].progress, 0);

    // Without a first step there is no start amount to copy, so creation throws.
    config.steps.clear();
    EXPECT_THROW(config.CreateAchievement(), Platform::ArgumentOutOfRangeException);
}

}  // namespace
