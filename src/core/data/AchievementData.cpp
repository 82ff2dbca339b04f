/*
 * Reads an achievement's player record against its configuration and makes the first record from
 * that configuration. The reading methods narrow the given config to AchievementConfig, then use
 * one currentStep to index two lists, the record's own steps and the configured ones, whose
 * lengths may differ. Beyond sorts out the indexes past an end before a lookup, and the checked
 * lookups throw for the rest.
 */
#include "core/data/AchievementData.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/base/Exception.h"

namespace OrvaneFramework {

namespace {

using StepConfig = AchievementConfig::StepConfig;

// The message joins index, size and list name, as in "Step 3 is out of range of 2 configured
// steps".
[[noreturn]] void FailStep(std::int32_t index, std::size_t count, const char* what) {
    throw Platform::ArgumentOutOfRangeException("Step " + std::to_string(index) + " is out of range of " +
                                                std::to_string(count) + " " + what);
}

template <class T>
bool Within(std::int32_t index, const std::vector<T>& list) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

const StepConfig& ConfiguredStep(const AchievementConfig& config, std::int32_t index) {
    if (!Within(index, config.steps)) FailStep(index, config.steps.size(), "configured steps");
    return config.steps[static_cast<std::size_t>(index)];
}

// At or past the end of either list (an index below 0 is out of range of both, and fails where it is used).
bool Beyond(std::int32_t index, std::size_t ownSteps, std::size_t configuredSteps) {
    // Without the sign test, -1 would convert to a huge size_t and pass for a finished achievement
    // instead of reaching a lookup that throws.
    return index >= 0 &&
           (static_cast<std::size_t>(index) >= ownSteps || static_cast<std::size_t>(index) >= configuredSteps);
}

}  // namespace

AchievementData AchievementConfig::CreateAchievement() const {
    AchievementData achievement;
    achievement.id = id;
    // A first step with startAmount 50 gives the entry (false, 50), so progress counts from the
    // step's start and not from 0.
    achievement.steps.push_back({false, ConfiguredStep(*this, 0).startAmount});
    return achievement;
}

const AchievementData::Step& AchievementData::GetCurrentStep() const {
    if (!Within(currentStep, steps)) FailStep(currentStep, steps.size(), "steps of the record");
    return steps[static_cast<std::size_t>(currentStep)];
}

AchievementData::Step& AchievementData::GetCurrentStep() {
    // The const overload does the range check. Casting const away is valid because this overload
    // runs only on a non-const record.
    return const_cast<Step&>(std::as_const(*this).GetCurrentStep());
}

ItemProgress AchievementData::GetProgress(const ProgressItemConfig& config) const {
    const auto& achievement = detail::ConfigAs<AchievementConfig>(config);
    // With configured targets 10 and 50, a currentStep of 2 gives (50, 50).
    if (Beyond(currentStep, steps.size(), achievement.steps.size())) {
        if (achievement.steps.empty()) return {};
        const std::int32_t last = achievement.steps.back().targetAmount;
        return {last, last};
    }
    return {GetCurrentStep().progress, ConfiguredStep(achievement, currentStep).targetAmount};
}

float AchievementData::GetProgressNormalized(const ProgressItemConfig& config) const {
    const auto& achievement = detail::ConfigAs<AchievementConfig>(config);
    if (Beyond(currentStep, steps.size(), achievement.steps.size())) return 1.0f;
    const StepConfig& step = ConfiguredStep(achievement, currentStep);
    // Equal bounds would divide by zero below. Otherwise, start 10, target 50 and progress 20 give
    // 10 / 40 = 0.25.
    if (step.startAmount == step.targetAmount) return 0.0f;
    const auto start = static_cast<float>(step.startAmount);
    const float position =
        (static_cast<float>(GetCurrentStep().progress) - start) / (static_cast<float>(step.targetAmount) - start);
    return std::clamp(position, 0.0f, 1.0f);
}

ProgressItemStatus AchievementData::GetStatus(const ProgressItemConfig& config) {
    const auto& achievement = detail::ConfigAs<AchievementConfig>(config);
    // Only the configured list decides here, unlike in Beyond, so a step that still lacks its
    // entry in the record gets a real status. An index below 0 falls through to ConfiguredStep,
    // which throws.
    if (currentStep >= 0 && static_cast<std::size_t>(currentStep) >= achievement.steps.size()) {
        return ProgressItemStatus::Rewarded;
    }
    const StepConfig& configured = ConfiguredStep(achievement, currentStep);
    // A step the record has not reached yet starts unclaimed, at the step's start.
    const Step current = Within(currentStep, steps) ? GetCurrentStep() : Step{false, configured.startAmount};
    if (current.rewardClaimed) return ProgressItemStatus::Rewarded;
    // Reaching the target is enough: with target 10, progress 10 is Completed and 9 is Active. A
    // fresh step whose startAmount already equals its target is Completed at once.
    return current.progress >= configured.targetAmount ? ProgressItemStatus::Completed : ProgressItemStatus::Active;
}

std::int32_t AchievementData::GetReward(const ProgressItemConfig& config) const {
    const auto& achievement = detail::ConfigAs<AchievementConfig>(config);
    if (Beyond(currentStep, steps.size(), achievement.steps.size())) return 0;
    return ConfiguredStep(achievement, currentStep).reward;
}

}  // namespace OrvaneFramework
