#pragma once

// The module of the player's quests and achievements: their configuration (synced from the backend), the progress
// that the game's actions add, the reward claims that the backend decides, and the live-version flag. Items are
// named by their configured ids; an id without an item answers Obsolete, -1 progress or a not-found rejection
// carrying the id. Main thread only.
//
//     tracker->IncrementQuest("grab_reward", 1);
//     tracker->GetQuests().Done([](const std::vector<QuestItem>& quests) { ... quest.claim() ... });

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/app/IModule.h"
#include "core/data/AchievementData.h"
#include "core/data/IProgressData.h"
#include "core/data/QuestData.h"
#include "platform/base/DateTime.h"
#include "platform/base/Event.h"
#include "promises/Promise.h"
#include "promises/StatefulEvent.h"

namespace OrvaneFramework {

// An item as the lists give it: copies of its configuration and its state as they were when the list was made, and
// the claim of its reward (the tracker's claim of this item's id).
template <class Config, class Data>
struct ProgressItem {
    Config config;
    Data data;
    std::function<IPromise<>()> claim;
};
using QuestItem = ProgressItem<QuestConfig, QuestData>;
using AchievementItem = ProgressItem<AchievementConfig, AchievementData>;

// An achievement's progress in its current step, and that step's index.
struct AchievementProgress {
    std::int32_t current = 0;
    std::int32_t target = 0;
    std::int32_t step = 0;
    friend bool operator==(const AchievementProgress&, const AchievementProgress&) = default;
};

class IProgressTracker : public virtual IModule {
public:
    // Raised with the error of a failed claim, before the claim's promise is rejected with it.
    virtual Platform::Event<void(const std::exception_ptr& error)>& OnClaimError() = 0;
    // Raised with an achievement's state after an increment or a claim changed it.
    virtual Platform::Event<void(const AchievementData& data)>& OnAchievementUpdated() = 0;
    // Raised with a quest's state after an increment or a claim changed it.
    virtual Platform::Event<void(const QuestData& data)>& OnQuestUpdated() = 0;

    // Already resolved with every local achievement that has a configuration, in the local order.
    virtual IPromise<std::vector<AchievementItem>> GetAchievements() = 0;
    // Already resolved with every local quest that has a configuration, in the local order.
    virtual IPromise<std::vector<QuestItem>> GetQuests() = 0;
    // Adds to the achievement's current step (carrying a surplus into the next step when the configuration allows
    // overshoot) and asks for a cloud sync; an amount of 0 or less changes nothing but still resolves.
    virtual IPromise<> IncrementAchievement(std::string_view id, std::int32_t amount) = 0;
    // Adds to an Active quest's progress, up to its target, and asks for a cloud sync; a quest in any other status,
    // or an amount of 0 or less, changes nothing but still resolves.
    virtual IPromise<> IncrementQuest(std::string_view id, std::int32_t amount) = 0;
    // Asks the backend for the current step's reward; on success the credits and the achievement's state become the
    // backend's. Rejects with "Invalid response", the answer's code ("500") or the transport code's name.
    virtual IPromise<> ClaimAchievementReward(std::string_view id) = 0;
    // The same for a quest's reward.
    virtual IPromise<> ClaimQuestReward(std::string_view id) = 0;
    // The quest's status. Asking re-arms a claimed repeatable quest (its claim flag clears).
    virtual ProgressItemStatus GetQuestStatus(std::string_view id) = 0;
    // A copy of the quest's configuration; none without one.
    virtual std::optional<QuestConfig> GetQuestConfig(std::string_view id) = 0;
    // A copy of the achievement's configuration; none without one.
    virtual std::optional<AchievementConfig> GetAchievementConfig(std::string_view id) = 0;
    // The time until the quest's cooldown ends on the server clock; zero when it is not cooling down.
    virtual Platform::TimeSpan GetQuestCooldown(std::string_view id) = 0;
    // The achievement's status.
    virtual ProgressItemStatus GetAchievementStatus(std::string_view id) = 0;
    // Asks the wallet to refresh the credits.
    virtual void RefreshCredits() = 0;
    // (progress, target); (-1, -1) for an unknown quest.
    virtual ItemProgress GetQuestProgress(std::string_view id) = 0;
    // The current step's (progress, target) and the step; all -1 for an unknown achievement.
    virtual AchievementProgress GetAchievementProgress(std::string_view id) = 0;
    // True when a quest or an achievement has a reward to claim; `quest` tells whether the one found is a quest's
    // (quests are looked at first).
    virtual bool IsAnyRewardAvailable(bool& quest) = 0;
    // Whether this build is the live one; false until the first version check, unless checking is turned off.
    // Every check notifies, also with an unchanged value.
    virtual IStatefulEvent<bool>& IsAppLive() = 0;
    // A copy of the quest's local state; none without one.
    virtual std::optional<QuestData> FindQuestData(std::string_view id) = 0;
    // True when the first step of any achievement has been claimed or has reached its target.
    virtual bool AtLeastOneAchievementCompleted() = 0;
};

}  // namespace OrvaneFramework
