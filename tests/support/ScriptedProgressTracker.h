#pragma once

// An IProgressTracker for tests of what reports progress or reads it: every increment and claim is written to
// `calls` ("IncrementQuest grab_reward 1") and resolves at once; statuses, progress, cooldowns, configurations and
// quest states are what the test puts in the maps (an id without an entry is unknown, as the module answers it);
// the lists, the live flag, the reward-available answer and the completed-achievement answer are fields. The
// events are there for the test to raise; the fake raises none.
//
//     // in the test's .cpp, once:
//     TOWER_MODULE(TestSupport::ScriptedProgressTracker, OrvaneFramework::IProgressTracker)
//     tracker.isAppLive.SetValue(true);
//     tracker.questStatus["grab_reward"] = ProgressItemStatus::Active;
//
// Header only: it needs the core layer, which the support library does not link.

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/Module.h"
#include "core/modules/IProgressTracker.h"
#include "platform/base/DateTime.h"
#include "platform/base/Event.h"
#include "promises/Promise.h"
#include "promises/StatefulEvent.h"

namespace TestSupport {

class ScriptedProgressTracker : public OrvaneFramework::Module, public virtual OrvaneFramework::IProgressTracker {
public:
    using Status = OrvaneFramework::ProgressItemStatus;
    template <class V>
    using ById = std::map<std::string, V, std::less<>>;

    std::vector<std::string> calls;
    OrvaneFramework::StatefulEvent<bool> isAppLive{false};
    bool atLeastOneAchievementCompleted = false;
    ById<Status> questStatus;
    ById<Status> achievementStatus;
    ById<OrvaneFramework::QuestData> questStates;
    ById<OrvaneFramework::ItemProgress> questProgress;
    ById<OrvaneFramework::AchievementProgress> achievementProgress;
    ById<Platform::TimeSpan> questCooldowns;
    ById<OrvaneFramework::QuestConfig> questConfigs;
    ById<OrvaneFramework::AchievementConfig> achievementConfigs;
    std::vector<OrvaneFramework::AchievementItem> achievements;
    std::vector<OrvaneFramework::QuestItem> quests;
    // What IsAnyRewardAvailable answers, and whether the reward found is a quest's.
    bool anyRewardAvailable = false;
    bool rewardIsQuest = false;
    Platform::Event<void(const std::exception_ptr&)> claimError;
    Platform::Event<void(const OrvaneFramework::AchievementData&)> achievementUpdated;
    Platform::Event<void(const OrvaneFramework::QuestData&)> questUpdated;

    Platform::Event<void(const std::exception_ptr&)>& OnClaimError() override { return claimError; }
    Platform::Event<void(const OrvaneFramework::AchievementData&)>& OnAchievementUpdated() override {
        return achievementUpdated;
    }
    Platform::Event<void(const OrvaneFramework::QuestData&)>& OnQuestUpdated() override { return questUpdated; }

    OrvaneFramework::IPromise<std::vector<OrvaneFramework::AchievementItem>> GetAchievements() override {
        return OrvaneFramework::Promise<std::vector<OrvaneFramework::AchievementItem>>::Resolved(achievements);
    }
    OrvaneFramework::IPromise<std::vector<OrvaneFramework::QuestItem>> GetQuests() override {
        return OrvaneFramework::Promise<std::vector<OrvaneFramework::QuestItem>>::Resolved(quests);
    }
    OrvaneFramework::IPromise<> IncrementAchievement(std::string_view id, std::int32_t amount) override {
        return Call("IncrementAchievement " + std::string(id) + " " + std::to_string(amount));
    }
    OrvaneFramework::IPromise<> IncrementQuest(std::string_view id, std::int32_t amount) override {
        return Call("IncrementQuest " + std::string(id) + " " + std::to_string(amount));
    }
    OrvaneFramework::IPromise<> ClaimAchievementReward(std::string_view id) override {
        return Call("ClaimAchievementReward " + std::string(id));
    }
    OrvaneFramework::IPromise<> ClaimQuestReward(std::string_view id) override {
        return Call("ClaimQuestReward " + std::string(id));
    }
    Status GetQuestStatus(std::string_view id) override { return Find(questStatus, id, Status::Obsolete); }
    std::optional<OrvaneFramework::QuestConfig> GetQuestConfig(std::string_view id) override {
        return FindOptional(questConfigs, id);
    }
    std::optional<OrvaneFramework::AchievementConfig> GetAchievementConfig(std::string_view id) override {
        return FindOptional(achievementConfigs, id);
    }
    Platform::TimeSpan GetQuestCooldown(std::string_view id) override { return Find(questCooldowns, id, {}); }
    Status GetAchievementStatus(std::string_view id) override { return Find(achievementStatus, id, Status::Obsolete); }
    void RefreshCredits() override { calls.emplace_back("RefreshCredits"); }
    OrvaneFramework::ItemProgress GetQuestProgress(std::string_view id) override {
        return Find(questProgress, id, {-1, -1});
    }
    OrvaneFramework::AchievementProgress GetAchievementProgress(std::string_view id) override {
        return Find(achievementProgress, id, {-1, -1, -1});
    }
    bool IsAnyRewardAvailable(bool& quest) override {
        quest = anyRewardAvailable && rewardIsQuest;
        return anyRewardAvailable;
    }
    OrvaneFramework::IStatefulEvent<bool>& IsAppLive() override { return isAppLive; }
    std::optional<OrvaneFramework::QuestData> FindQuestData(std::string_view id) override {
        return FindOptional(questStates, id);
    }
    bool AtLeastOneAchievementCompleted() override { return atLeastOneAchievementCompleted; }

private:
    OrvaneFramework::IPromise<> Call(std::string call) {
        calls.push_back(std::move(call));
        return OrvaneFramework::Promise<>::Resolved();
    }
    template <class V>
    static std::optional<V> FindOptional(const ById<V>& values, std::string_view id) {
        const auto it = values.find(id);
        return it == values.end() ? std::nullopt : std::optional(it->second);
    }
    template <class V>
    static V Find(const ById<V>& values, std::string_view id, V unknown) {
        const auto it = values.find(id);
        return it == values.end() ? unknown : it->second;
    }
};

}  // namespace TestSupport
