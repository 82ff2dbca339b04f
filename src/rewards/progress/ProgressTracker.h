#pragma once

// The module of the player's quests and achievements (IProgressTracker). It keeps the configuration (the asset,
// overwritten by the title-data document "ProgressTrackerConfig"), the local progress (stored on every pause under
// "ProgressData"), counts the game's increments, and asks the backend for every reward: a claim sends the item's
// record and takes back the backend's record and wallet.
//
// The local progress and the backend's copy are kept in step by SyncData: equal checksums end it; otherwise the
// total progress decides whether the backend's copy is downloaded or the local one uploaded. Every increment asks
// for a sync, at most one starting per 3 s of real time. CheckVersion asks the backend for the live version and
// sets IsAppLive; AutoSync repeats configuration, data and version every configSyncFrequencySeconds.
//
// The start settles after the first configuration sync, data sync and version check have answered, whatever they
// answered. Main thread only; the lines of Log and LogError print with the configuration's enableDebugLog.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "core/app/IBoot.h"
#include "core/app/Module.h"
#include "core/app/ModuleRegistry.h"
#include "core/data/Wallet.h"
#include "core/modules/ICloudConfigManager.h"
#include "core/modules/ICloudScriptManager.h"
#include "core/modules/IProgressTracker.h"
#include "core/modules/IWalletManager.h"
#include "rewards/progress/ProgressTrackerConfig.h"
#include "rewards/progress/detail/ConfigTable.h"

namespace KlemborSDK {

class ProgressTracker : public OrvaneFramework::BehaviourModule, public virtual OrvaneFramework::IProgressTracker {
public:
    using DependsOnModules =
        OrvaneFramework::ModuleList<OrvaneFramework::ICloudScriptManager, OrvaneFramework::ICloudConfigManager,
                                    OrvaneFramework::IWalletManager>;
    using Configurable = ProgressTrackerConfig;

    using AchievementData = OrvaneFramework::AchievementData;
    using QuestData = OrvaneFramework::QuestData;
    using AchievementConfig = OrvaneFramework::AchievementConfig;
    using QuestConfig = OrvaneFramework::QuestConfig;

    // The player's progress: what is stored locally, checksummed and exchanged with the backend.
    struct ProgressData {
        std::vector<AchievementData> achievements;
        std::vector<QuestData> quests;

        // The MD5 of the record's compact JSON text (keys in declaration order), in standard Base64.
        std::string CalculateChecksum() const;
    };
    // Stored beside the progress at every save; nothing reads it back.
    struct ProgressChecksum {
        std::string md5;
    };

    // The cloud functions' records; their fields are the JSON keys.
    struct ClaimQuestRequest {
        QuestData data;
        // The boot configuration's build number.
        std::int32_t version = 0;
        std::string bundle;
    };
    struct ClaimAchievementRequest {
        AchievementData data;
        std::int32_t version = 0;
        std::string bundle;
    };
    struct ClaimQuestRewardResponse {
        std::int32_t code = 500;
        // None when the answer has none: the local record then stays.
        std::optional<QuestData> quest;
        // None when the answer has none: the balance then stays.
        std::optional<OrvaneFramework::Wallet> wallet;
    };
    struct ClaimAchievementRewardResponse {
        std::int32_t code = 500;
        std::optional<AchievementData> achievement;
        std::optional<OrvaneFramework::Wallet> wallet;
    };
    struct GetSummaryResponse {
        std::int32_t totalProgress = 0;
        std::string md5;
    };
    // The answer of "GetProgress" and the argument of "UploadProgress".
    struct GetProgressDataResponse {
        std::vector<AchievementData> achievements;
        std::vector<QuestData> quests;
        std::int32_t totalProgress = 0;
        std::string md5;
        std::string bundle;
        std::int32_t version = 0;
    };
    struct UploadProgressResponse {
        std::int32_t code = 500;
    };
    struct GetVersionRequest {
        std::string bundleId;
    };
    struct GetVersionResponse {
        std::int32_t code = 0;
        std::string version;
    };

    using AchievementTable = detail::ConfigTable<AchievementConfig>;
    using QuestTable = detail::ConfigTable<QuestConfig>;

    enum class SyncAction { None, Download, Upload };

    // Seconds of real time from the start of one sync before the next one may start.
    static constexpr float kSyncInterval = 3.0f;

    ProgressTracker() = default;
    ProgressTracker(const ProgressTracker&) = delete;

    // IProgressTracker.
    Platform::Event<void(const std::exception_ptr& error)>& OnClaimError() override { return onClaimError_; }
    Platform::Event<void(const AchievementData& data)>& OnAchievementUpdated() override {
        return onAchievementUpdated_;
    }
    Platform::Event<void(const QuestData& data)>& OnQuestUpdated() override { return onQuestUpdated_; }
    OrvaneFramework::IPromise<std::vector<OrvaneFramework::AchievementItem>> GetAchievements() override;
    OrvaneFramework::IPromise<std::vector<OrvaneFramework::QuestItem>> GetQuests() override;
    OrvaneFramework::IPromise<> IncrementAchievement(std::string_view id, std::int32_t amount) override;
    OrvaneFramework::IPromise<> IncrementQuest(std::string_view id, std::int32_t amount) override;
    OrvaneFramework::IPromise<> ClaimAchievementReward(std::string_view id) override;
    OrvaneFramework::IPromise<> ClaimQuestReward(std::string_view id) override;
    OrvaneFramework::ProgressItemStatus GetQuestStatus(std::string_view id) override;
    std::optional<QuestConfig> GetQuestConfig(std::string_view id) override;
    std::optional<AchievementConfig> GetAchievementConfig(std::string_view id) override;
    Platform::TimeSpan GetQuestCooldown(std::string_view id) override;
    OrvaneFramework::ProgressItemStatus GetAchievementStatus(std::string_view id) override;
    void RefreshCredits() override;
    OrvaneFramework::ItemProgress GetQuestProgress(std::string_view id) override;
    OrvaneFramework::AchievementProgress GetAchievementProgress(std::string_view id) override;
    bool IsAnyRewardAvailable(bool& quest) override;
    OrvaneFramework::IStatefulEvent<bool>& IsAppLive() override { return isLive_; }
    std::optional<QuestData> FindQuestData(std::string_view id) override;
    bool AtLeastOneAchievementCompleted() override;

    // Overwrites the configuration copy from the backend's document, then rebuilds the tables from it, whether
    // the document came or not.
    OrvaneFramework::IPromise<> SyncConfig();
    // One reconciliation with the backend's copy; already resolved when the last one began less than
    // kSyncInterval ago (never for the first of a run). Always resolves.
    OrvaneFramework::IPromise<> SyncData();
    // Asks the backend for the live version and sets IsAppLive; always resolves.
    OrvaneFramework::IPromise<> CheckVersion();
    // Starts the cycle of SyncConfig, SyncData and CheckVersion, repeated after configSyncFrequencySeconds of
    // real time for as long as that is above 0.
    void AutoSync();

    // The local progress as it stands.
    const ProgressData& LocalData() const { return localData_; }
    // The configuration copy; the asset's defaults before the start.
    const ProgressTrackerConfig& Config() const;
    // Seen by the tracker's totals.
    std::int32_t CalculateTotalProgress(const ProgressData& progress) const;

    // The total progress: every achievement's step records (progress, +1 when claimed, +1) and every configured
    // quest (progress + completedTimesAmount * targetAmount + 10), summed as 32-bit integers that wrap around.
    static std::int32_t CalculateTotalProgress(const ProgressData& progress, const QuestTable& quests);
    // What a sync does with the backend's summary: nothing for equal checksums; a download when the backend has a
    // total and the local one exceeds it by less than 2; else an upload.
    static SyncAction DecideSync(std::string_view localChecksum, std::int32_t localTotal,
                                 const GetSummaryResponse& cloud);

    void Unload() override;

protected:
    OrvaneFramework::IPromise<> GetInitPromise() override;

private:
    using Code = OrvaneFramework::CloudScriptResponseCode;
    template <class T>
    using Answer = std::function<void(std::optional<T> record, Code code)>;

    const AchievementConfig* FindAchievementConfig(std::string_view id) const { return achievementConfigs_.Find(id); }
    AchievementData* FindAchievementData(std::string_view id);
    QuestData* FindLocalQuest(std::string_view id);
    // Both the configuration and the record, or false after an error line (the configuration is looked for first).
    bool TryGetQuest(std::string_view id, QuestData*& data, const QuestConfig*& config);
    bool TryGetAchievement(std::string_view id, AchievementData*& data, const AchievementConfig*& config);
    template <class C, class R>
    bool TryGet(std::string_view kind, const detail::ConfigTable<C>& configs, std::vector<R>& records,
                std::string_view id, R*& data, const C*& config) const;
    // The list's items: each configured record with its configuration and its claim.
    template <class C, class R>
    std::vector<OrvaneFramework::ProgressItem<C, R>> Items(
        const detail::ConfigTable<C>& configs, const std::vector<R>& records,
        OrvaneFramework::IPromise<> (ProgressTracker::*claim)(std::string_view));
    void IncrementLocalQuest(std::string_view id, std::int32_t amount);
    bool IncrementLocalAchievement(std::string_view id, std::int32_t amount);
    void UpdateQuest(std::string_view id, const QuestData& data);
    void UpdateAchievement(std::string_view id, const AchievementData& data);
    void RebuildTables();
    // The stored progress, or a new record of every configured item (then the first-run restore follows the app's
    // start).
    void LoadLocalData();
    // Adds a record for every configured achievement, and every quest that starts by itself, that has none.
    void CompleteLocalData();
    void RestoreData();
    void SaveCache();
    void OnPaused();

    // Calls the cloud function; the answer comes once, and not at all once the tracker is gone. The record is none
    // when no answer was read.
    template <class T>
    void Call(std::string_view method, OrvaneFramework::CloudScriptArgs args, bool logStreamEvent, Answer<T> answer);
    // The claim of a quest or an achievement (the quest's and the achievement's members as arguments).
    template <class Response, class Record, class Request>
    OrvaneFramework::IPromise<> Claim(std::string_view function, std::string id, Request request,
                                      std::optional<Record> Response::*answered,
                                      void (ProgressTracker::*update)(std::string_view, const Record&));
    void ApplySummary(const GetSummaryResponse& summary, OrvaneFramework::Promise<> done);
    void Download(OrvaneFramework::Promise<> done);
    void Upload(const std::string& checksum, std::int32_t total, OrvaneFramework::Promise<> done);

    void Log(std::string_view message) const;
    void LogError(std::string_view message) const;

    // The action, to be run only while the tracker exists.
    template <class F>
    auto WhileAlive(F action) const {
        return [alive = std::weak_ptr<int>(alive_), action = std::move(action)](auto&&... args) {
            if (!alive.expired()) action(std::forward<decltype(args)>(args)...);
        };
    }

    Platform::Event<void(const std::exception_ptr&)> onClaimError_;
    Platform::Event<void(const AchievementData&)> onAchievementUpdated_;
    Platform::Event<void(const QuestData&)> onQuestUpdated_;
    OrvaneFramework::ICloudScriptManager* cloudScriptManager_ = nullptr;
    OrvaneFramework::ICloudConfigManager* cloudConfigManager_ = nullptr;
    OrvaneFramework::IWalletManager* walletManager_ = nullptr;
    // The tracker's own copy of the asset. Shared with a configuration load in flight, which writes into it.
    std::shared_ptr<ProgressTrackerConfig> config_;
    AchievementTable achievementConfigs_;
    QuestTable questConfigs_;
    ProgressData localData_;
    // Real time since the start at which the last sync began; none before the first, and after the first-run
    // restore, which must reach the backend at once.
    std::optional<float> lastSyncTime_;
    OrvaneFramework::StatefulEvent<bool> isLive_{false};
    OrvaneFramework::IBoot* boot_ = nullptr;
    Platform::EventToken onPaused_;
    // Expires with the tracker, so that a late answer does not reach it.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

template <class T>
void ProgressTracker::Call(std::string_view method, OrvaneFramework::CloudScriptArgs args, bool logStreamEvent,
                           Answer<T> answer) {
    if (!cloudScriptManager_) {
        answer(std::nullopt, Code::NotLoggedIn);
        return;
    }
    const std::weak_ptr<int> alive = alive_;
    cloudScriptManager_->ExecuteCloudScript(
        method, std::move(args), logStreamEvent, false, OrvaneFramework::RecordType::Of<T>(),
        [alive, answer = std::move(answer)](std::any record, Code code) {
            if (alive.expired()) return;
            answer(record.has_value() ? std::optional<T>(std::any_cast<T>(std::move(record))) : std::nullopt, code);
        });
}

BOOST_DESCRIBE_STRUCT(ProgressTracker::ProgressData, (), (achievements, quests))
BOOST_DESCRIBE_STRUCT(ProgressTracker::ProgressChecksum, (), (md5))
BOOST_DESCRIBE_STRUCT(ProgressTracker::ClaimQuestRequest, (), (data, version, bundle))
BOOST_DESCRIBE_STRUCT(ProgressTracker::ClaimAchievementRequest, (), (data, version, bundle))
BOOST_DESCRIBE_STRUCT(ProgressTracker::ClaimQuestRewardResponse, (), (code, quest, wallet))
BOOST_DESCRIBE_STRUCT(ProgressTracker::ClaimAchievementRewardResponse, (), (code, achievement, wallet))
BOOST_DESCRIBE_STRUCT(ProgressTracker::GetSummaryResponse, (), (totalProgress, md5))
BOOST_DESCRIBE_STRUCT(ProgressTracker::GetProgressDataResponse, (),
                      (achievements, quests, totalProgress, md5, bundle, version))
BOOST_DESCRIBE_STRUCT(ProgressTracker::UploadProgressResponse, (), (code))
BOOST_DESCRIBE_STRUCT(ProgressTracker::GetVersionRequest, (), (bundleId))
BOOST_DESCRIBE_STRUCT(ProgressTracker::GetVersionResponse, (), (code, version))

}  // namespace KlemborSDK
