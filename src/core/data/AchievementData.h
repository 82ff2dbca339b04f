#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "core/data/IProgressData.h"

namespace OrvaneFramework {

struct AchievementData;

struct AchievementConfig : ProgressItemConfig {
    struct StepConfig {
        std::int32_t reward = 0;
        // The progress at which the step starts.
        std::int32_t startAmount = 0;
        // The progress that completes the step.
        std::int32_t targetAmount = 0;
    };

    // A new configuration has one step of zeros.
    std::vector<StepConfig> steps{StepConfig{}};
    // An increment past a step's target carries its surplus into the next step.
    bool allowOvershoot = false;

    // A record with this id at step 0, whose one step starts at the first configured step's startAmount;
    // ArgumentOutOfRangeException without configured steps.
    AchievementData CreateAchievement() const;
};
BOOST_DESCRIBE_STRUCT(AchievementConfig::StepConfig, (), (reward, startAmount, targetAmount))
BOOST_DESCRIBE_STRUCT(AchievementConfig, (ProgressItemConfig), (steps, allowOvershoot))

// An achievement's player state, worked on step by step: `steps` holds one entry per step reached so far, and
// `currentStep` indexes both those entries and the configuration's steps.
//
// A record may lack the entry of a configured step (currentStep at or past its own steps): its status then counts
// that step as not claimed, with the step's startAmount as progress. A currentStep below 0 is out of range.
struct AchievementData : IProgressData {
    struct Step {
        bool rewardClaimed = false;
        std::int32_t progress = 0;
    };

    std::vector<Step> steps;
    std::int32_t currentStep = 0;
    std::string id;

    // The entry at currentStep; ArgumentOutOfRangeException when the record has none there.
    Step& GetCurrentStep();
    const Step& GetCurrentStep() const;

    const std::string& GetId() const override { return id; }
    // While currentStep lies within both step lists, (progress, the configured step's targetAmount); past either,
    // the last configured targetAmount twice, so that a finished achievement shows full; (0, 0) with no
    // configured steps.
    ItemProgress GetProgress(const ProgressItemConfig& config) const override;
    // Where progress lies from the configured step's startAmount to its targetAmount, clamped to [0, 1], and 0
    // when the two are equal; 1 past either step list.
    float GetProgressNormalized(const ProgressItemConfig& config) const override;
    // Rewarded past the configured steps or when the current step is claimed; else Completed once its progress
    // reaches the configured step's targetAmount; else Active.
    ProgressItemStatus GetStatus(const ProgressItemConfig& config) override;
    // The configured step's reward; 0 past either step list.
    std::int32_t GetReward(const ProgressItemConfig& config) const override;
};
BOOST_DESCRIBE_STRUCT(AchievementData::Step, (), (rewardClaimed, progress))
BOOST_DESCRIBE_STRUCT(AchievementData, (), (steps, currentStep, id))

}  // namespace OrvaneFramework
