/*
 * Keeps the player's quest and achievement records in localData_ and matches them by id with the
 * configuration tables, which are rebuilt whenever the configuration is synced. Increments change
 * the local records at once, raise an update event and ask for a sync; claims go to the backend
 * first and change a record only from its answer. Startup has a fixed order: configuration, local
 * data, progress sync, version check, then the repeating cycle. Pausing the application schedules
 * the cooldown reminder and writes the progress to the store.
 */
#include "rewards/progress/ProgressTracker.h"

#include <algorithm>
#include <limits>

#include "core/app/App.h"
#include "core/app/AppBoot.h"
#include "core/modules/INotificationsManager.h"
#include "core/modules/IProgressRestoreHandler.h"
#include "core/services/ISerializator.h"
#include "core/services/IServerTime.h"
#include "platform/base/Enum.h"
#include "platform/base/Format.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

namespace KlemborSDK {

TOWER_MODULE(ProgressTracker, OrvaneFramework::IProgressTracker)

using namespace OrvaneFramework;

namespace {

// Made as a value, not thrown, so that the public calls can report an unknown id through a
// rejected promise.
std::exception_ptr NotFound(std::string_view id) {
    return Platform::MakeError<Platform::KeyNotFoundException>(std::string(id));
}

// Returns a pointer into the vector, good only until the vector grows or is replaced. With
// duplicate ids the first record wins.
template <class Record>
Record* FindById(std::vector<Record>& records, std::string_view id) {
    const auto it = std::find_if(records.begin(), records.end(), [id](const Record& r) { return r.id == id; });
    return it == records.end() ? nullptr : &*it;
}

std::int32_t BuildNumber() { return BootConfig::Main().buildNumber; }

// The first step of a record and of its configuration, as the partner gate reads them.
template <class T>
const T& FirstStep(const std::vector<T>& steps) {
    if (steps.empty()) throw Platform::IndexOutOfRangeException("Index was outside the bounds of the array.");
    return steps.front();
}

}  // namespace

// Gives the defaults until GetInitPromise has set config_, so code that logs or reads settings
// early needs no null check.
const ProgressTrackerConfig& ProgressTracker::Config() const {
    static const ProgressTrackerConfig defaults;
    return config_ ? *config_ : defaults;
}

IPromise<> ProgressTracker::GetInitPromise() {
    IApp& application = *app();
    cloudScriptManager_ = application.GetModule<ICloudScriptManager>();
    cloudConfigManager_ = application.GetModule<ICloudConfigManager>();
    walletManager_ = application.GetModule<IWalletManager>();
    const auto* asset = GetModuleConfig<ProgressTrackerConfig>();
    // A copy, because SyncConfig lets the cloud document write into it and the asset must stay as
    // it is.
    config_ = asset ? std::make_shared<ProgressTrackerConfig>(*asset) : std::make_shared<ProgressTrackerConfig>();
    boot_ = application.Boot();
    if (boot_) onPaused_ = boot_->OnPaused().Add(WhileAlive([this] { OnPaused(); }));
    // What the asset says until a check has run: a build that is not checked counts as live.
    isLive_.SetValue(!config_->checkLiveVersion);

    auto started = Promise<>::Create();
    // The order matters: LoadLocalData creates records from the tables that SyncConfig builds, and
    // SyncData compares the records that LoadLocalData leaves. The returned promise resolves after
    // the first version check, when the repeating cycle has been started.
    SyncConfig().Done(WhileAlive([this, started] {
        LoadLocalData();
        SyncData().Done(WhileAlive([this, started] {
            CheckVersion().Done(WhileAlive([this, started] {
                AutoSync();
                started.Resolve();
            }));
        }));
    }));
    return started;
}

void ProgressTracker::Unload() {
    // Taken off before the base class unloads, so that a later pause does not reach an unloaded
    // tracker.
    if (boot_ && onPaused_) boot_->OnPaused().Remove(onPaused_);
    onPaused_ = {};
    BehaviourModule::Unload();
}

IPromise<> ProgressTracker::SyncConfig() {
    auto done = Promise<>::Create();
    // The load writes into the copy when its document arrives, so it shares the copy until then.
    auto rebuild = [this, alive = std::weak_ptr<int>(alive_), config = config_, done] {
        // The tables are rebuilt only while the tracker lives, but the promise resolves either
        // way, so nobody is left waiting.
        if (!alive.expired()) RebuildTables();
        done.Resolve();
    };
    if (cloudConfigManager_ && config_) {
        // Runs after a failed load as well: the tables are then built from what config_ already
        // holds.
        cloudConfigManager_->LoadConfig(*config_).Always(rebuild);
    } else {
        rebuild();
    }
    return done;
}

void ProgressTracker::RebuildTables() {
    // Assign returns the ids it met more than once; they are reported and the rest of the
    // configuration stays in use.
    for (const std::string& id : questConfigs_.Assign(Config().quests)) LogError("Multiple quests with same id: " + id);
    for (const std::string& id : achievementConfigs_.Assign(Config().achievements)) {
        LogError("Multiple achievement with same id: " + id);
    }
}

void ProgressTracker::LoadLocalData() {
    ISerializator* store = app()->Serializator();
    // Stored progress that does not read is as good as none: the backend's copy comes back with the next sync.
    if (std::optional<ProgressData> stored = store ? store->Deserialize<ProgressData>() : std::nullopt) {
        localData_ = std::move(*stored);
        return;
    }
    localData_ = {};
    for (const AchievementConfig& config : achievementConfigs_.All()) {
        // An achievement without steps has no current step to count on, so it gets no record, here
        // or in CompleteLocalData.
        if (!config.steps.empty()) localData_.achievements.push_back(config.CreateAchievement());
    }
    for (const QuestConfig& config : questConfigs_.All()) localData_.quests.push_back(config.CreateQuest());
    // Reached only when nothing stored could be read. Restoring waits for the whole application to
    // start, while the records created above are already in use.
    App<>::InitPromise().Done(WhileAlive([this] { RestoreData(); }));
}

// Adds records for items that the configuration has and the progress lacks, as after a
// configuration update or a download of older progress. Quests are added only with autoStart.
// Existing records are left alone, so calling it again adds nothing.
void ProgressTracker::CompleteLocalData() {
    for (const QuestConfig& config : questConfigs_.All()) {
        if (config.autoStart && !FindLocalQuest(config.id)) localData_.quests.push_back(config.CreateQuest());
    }
    for (const AchievementConfig& config : achievementConfigs_.All()) {
        if (!config.steps.empty() && !FindAchievementData(config.id)) {
            localData_.achievements.push_back(config.CreateAchievement());
        }
    }
}

// Asks the handler, if the object has one, how much of each item was already earned, and applies
// it as ordinary increments, with the same caps and events. The sync at the end happens with or
// without a handler.
void ProgressTracker::RestoreData() {
    if (auto* handler = gameObject()->GetComponent<IProgressRestoreHandler>()) {
        struct Item {
            std::string id;
            std::int32_t current = 0;
        };
        // Ids and progress are copied out first: each increment below raises an event, and a
        // listener may change localData_ while these loops run.
        std::vector<Item> achievements;
        for (const AchievementData& data : localData_.achievements) {
            const bool within = data.currentStep >= 0 && static_cast<std::size_t>(data.currentStep) < data.steps.size();
            achievements.push_back({data.id, within ? data.GetCurrentStep().progress : 0});
        }
        std::vector<Item> quests;
        for (const QuestData& data : localData_.quests) quests.push_back({data.id, data.progress});
        for (const Item& item : achievements) {
            std::int32_t pending = 0;
            // The handler gets the current progress and reports through pending what to add. Left
            // at 0, it changes nothing, since the increments ignore amounts of zero or less.
            handler->RestoreAchievements(item.id, item.current, pending);
            IncrementLocalAchievement(item.id, pending);
        }
        for (const Item& item : quests) {
            std::int32_t pending = 0;
            handler->RestoreQuests(item.id, item.current, pending);
            IncrementLocalQuest(item.id, pending);
        }
    }
    // Startup has just synced, so without this the interval in SyncData could swallow the sync of
    // the restored progress.
    lastSyncTime_.reset();
    SyncData();
}

void ProgressTracker::OnPaused() {
    IServerTime* clock = app()->ServerTime();
    if (auto* notifications = app()->GetModule<INotificationsManager>(); notifications && clock) {
        const ProgressTrackerConfig& config = Config();
        for (QuestData& quest : localData_.quests) {
            const QuestConfig* questConfig = questConfigs_.Find(quest.id);
            if (!questConfig || quest.GetStatus(*questConfig) != ProgressItemStatus::OnCooldown) continue;
            // Whole seconds of server time: an unlock at 5000 with the clock at 1400 leaves 3600.
            // A quest that unlocks within the configured minimum gets no reminder.
            const std::int64_t delay = quest.unlockTimestamp - clock->Now().Value();
            // One reminder for all quests: each replaces the one before.
            if (delay > config.minDelayToShowQuestNotification) {
                notifications->ScheduleDefault(config.questNotificationMessageKey, config.questNotificationDescKey,
                                               delay);
            }
        }
    }
    // Runs even when there is no clock or notifications manager.
    SaveCache();
}

// Increments and claims change memory only; OnPaused calls this to store them. The checksum and
// the data are written together, so both describe the same state.
void ProgressTracker::SaveCache() {
    ISerializator* store = app()->Serializator();
    if (!store) return;
    store->Serialize(ProgressChecksum{localData_.CalculateChecksum()}, true);
    store->Serialize(localData_, true);
}

AchievementData* ProgressTracker::FindAchievementData(std::string_view id) {
    return FindById(localData_.achievements, id);
}

QuestData* ProgressTracker::FindLocalQuest(std::string_view id) { return FindById(localData_.quests, id); }

// Returns a copy, so callers cannot alter the tracker's record through it.
std::optional<QuestData> ProgressTracker::FindQuestData(std::string_view id) {
    const QuestData* data = FindLocalQuest(id);
    return data ? std::optional<QuestData>(*data) : std::nullopt;
}

// Finds the configuration and the record of one item, and succeeds only with both. On failure data
// is null, though config may be set. The pointers lead into the tracker's own tables, so use them
// at once and do not keep them over a sync or an event.
template <class C, class R>
bool ProgressTracker::TryGet(std::string_view kind, const detail::ConfigTable<C>& configs, std::vector<R>& records,
                             std::string_view id, R*& data, const C*& config) const {
    data = nullptr;
    config = configs.Find(id);
    if (!config) {
        LogError(Platform::Format("Cannot find {0} config with id '{1}'!", kind, id));
        return false;
    }
    data = FindById(records, id);
    if (!data) {
        LogError(Platform::Format("Cannot find {0} data with id '{1}'!", kind, id));
        return false;
    }
    return true;
}

bool ProgressTracker::TryGetQuest(std::string_view id, QuestData*& data, const QuestConfig*& config) {
    return TryGet("Quest", questConfigs_, localData_.quests, id, data, config);
}

bool ProgressTracker::TryGetAchievement(std::string_view id, AchievementData*& data, const AchievementConfig*& config) {
    return TryGet("Achievement", achievementConfigs_, localData_.achievements, id, data, config);
}

// Rejects only when there is no record for the id. An increment refused for another reason, such
// as a quest on cooldown, is logged and still resolves. The sync is started but not waited for.
IPromise<> ProgressTracker::IncrementQuest(std::string_view id, std::int32_t amount) {
    if (!FindLocalQuest(id)) return Promise<>::Rejected(NotFound(id));
    IncrementLocalQuest(id, amount);
    SyncData();
    return Promise<>::Resolved();
}

IPromise<> ProgressTracker::IncrementAchievement(std::string_view id, std::int32_t amount) {
    if (!FindAchievementData(id)) return Promise<>::Rejected(NotFound(id));
    IncrementLocalAchievement(id, amount);
    SyncData();
    return Promise<>::Resolved();
}

void ProgressTracker::IncrementLocalQuest(std::string_view id, std::int32_t amount) {
    if (amount <= 0) return;
    const QuestConfig* config = questConfigs_.Find(id);
    QuestData* quest = FindLocalQuest(id);
    if (!config || !quest) {
        LogError(Platform::Format("Cannot increment quest with id '{0}'! Doesn't exist", id));
        return;
    }
    const ProgressItemStatus status = quest->GetStatus(*config);
    // Only an active quest counts. One that is completed and waits for its claim takes no more
    // progress and raises no event.
    if (status != ProgressItemStatus::Active) {
        LogError(Platform::Format("Cannot increment quest with id '{0}'! Current status is {1}", id,
                                  Platform::EnumName(status)));
        return;
    }
    // Added in 64 bits and then capped at the target: 8 + 5 with target 10 gives 10, and the
    // surplus 3 is dropped.
    quest->progress =
        static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{quest->progress} + amount, config->targetAmount));
    // Listeners get a copy, since one of them may change the records and leave quest pointing at
    // nothing.
    const QuestData updated = *quest;
    onQuestUpdated_(updated);
}

// Adds to the current step and, with allowOvershoot, carries the surplus into the next ones. With
// targets 10 and 50, progress 8 and amount 5, the first step is set to 10, the remaining 3 go to
// the second, and currentStep becomes 1. Without allowOvershoot the 3 are dropped and the step
// stays. Returns false only for a non-positive amount or an unknown item; otherwise the event is
// raised, even if a full step gained nothing.
bool ProgressTracker::IncrementLocalAchievement(std::string_view id, std::int32_t amount) {
    AchievementData* data = nullptr;
    const AchievementConfig* config = nullptr;
    if (amount <= 0 || !TryGetAchievement(id, data, config)) return false;
    const auto configured = static_cast<std::int32_t>(config->steps.size());
    // 64 bits: a step's progress plus what is added may pass the 32-bit range before it is capped.
    std::int64_t remaining = amount;
    while (data->currentStep >= 0 && data->currentStep < configured) {
        const auto index = static_cast<std::size_t>(data->currentStep);
        // A record from the backend or from an older configuration may lack the steps up to its current one.
        while (data->steps.size() <= index) {
            // The record's size is the index of the step being added, so each one begins unclaimed
            // at its own configured startAmount.
            data->steps.push_back({false, config->steps[data->steps.size()].startAmount});
        }
        auto& step = data->steps[index];
        const std::int32_t target = config->steps[index].targetAmount;
        const std::int64_t reached = std::int64_t{step.progress} + remaining;
        if (reached < target) {
            step.progress = static_cast<std::int32_t>(reached);
            break;
        }
        step.progress = target;
        remaining = reached - target;
        // An exact hit stays on the completed step. The last step never advances here, so its
        // surplus is lost and currentStep remains a valid index.
        if (remaining == 0 || !config->allowOvershoot || data->currentStep == configured - 1) break;
        ++data->currentStep;
    }
    const AchievementData updated = *data;
    onAchievementUpdated_(updated);
    return true;
}

// Takes over a claimed quest's record from the backend as a whole and tells the listeners, so that
// open views and the badge follow. If the record disappeared while the claim was under way,
// nothing happens.
void ProgressTracker::UpdateQuest(std::string_view id, const QuestData& data) {
    QuestData* quest = FindLocalQuest(id);
    if (!quest) return;
    *quest = data;
    const QuestData updated = *quest;
    onQuestUpdated_(updated);
}

void ProgressTracker::UpdateAchievement(std::string_view id, const AchievementData& data) {
    AchievementData* achievement = FindAchievementData(id);
    if (!achievement) return;
    *achievement = data;
    const AchievementData updated = *achievement;
    onAchievementUpdated_(updated);
}

// Pairs each record with its configuration, in the order of the records; a record without a
// configuration is left out. The items hold copies, so they show the state at the time of the call
// and must be fetched again after an update.
template <class C, class R>
std::vector<ProgressItem<C, R>> ProgressTracker::Items(const detail::ConfigTable<C>& configs,
                                                       const std::vector<R>& records,
                                                       IPromise<> (ProgressTracker::*claim)(std::string_view)) {
    std::vector<ProgressItem<C, R>> items;
    for (const R& data : records) {
        if (const C* config = configs.Find(data.id)) {
            // The claim keeps the id, not a pointer to the record, because the records may be
            // replaced before the player taps. The weak pointer tells whether the tracker is still
            // there.
            items.push_back({*config, data, [this, alive = std::weak_ptr<int>(alive_), claim, id = data.id] {
                                 if (alive.expired()) return Promise<>::Rejected(NotFound(id));
                                 return (this->*claim)(id);
                             }});
        }
    }
    return items;
}

IPromise<std::vector<AchievementItem>> ProgressTracker::GetAchievements() {
    return Promise<std::vector<AchievementItem>>::Resolved(
        Items(achievementConfigs_, localData_.achievements, &ProgressTracker::ClaimAchievementReward));
}

IPromise<std::vector<QuestItem>> ProgressTracker::GetQuests() {
    return Promise<std::vector<QuestItem>>::Resolved(
        Items(questConfigs_, localData_.quests, &ProgressTracker::ClaimQuestReward));
}

// The shared path of both claims. answered names the response's field with the record, and update
// the method that stores it. On success the wallet is refreshed first, then the record is
// replaced, then the promise resolves, so whoever waits for it sees the new state.
template <class Response, class Record, class Request>
IPromise<> ProgressTracker::Claim(std::string_view function, std::string id, Request request,
                                  std::optional<Record> Response::*answered,
                                  void (ProgressTracker::*update)(std::string_view, const Record&)) {
    auto claimed = Promise<>::Create();
    Call<Response>(function, std::move(request), true,
                   [this, function = std::string(function), id = std::move(id), claimed, answered, update](
                       std::optional<Response> response, Code code) {
                       if (code == Code::OK && response && response->code == 200) {
                           // The balance comes with the answer, so no separate wallet request is
                           // needed. An answer without a wallet leaves the balance alone.
                           if (response->wallet && walletManager_) {
                               walletManager_->ForceRefresh(response->wallet->rubyCredits);
                           }
                           // The backend's record of another item, or none, must not replace this one.
                           if (const std::optional<Record>& record = *response.*answered; record && record->id == id) {
                               (this->*update)(id, *record);
                           } else {
                               // Still resolved below, because the backend accepted the claim; the
                               // local record stays as it was.
                               LogError(Platform::Format("{0} answered without the record of '{1}'", function, id));
                           }
                           claimed.Resolve();
                           return;
                       }
                       // The message is the call's code name if the call failed, "Invalid
                       // response" if it brought no body, and otherwise the number in the answer,
                       // such as "404".
                       const std::string message = code != Code::OK ? std::string(Platform::EnumName(code))
                                                   : !response      ? std::string("Invalid response")
                                                                    : std::to_string(response->code);
                       const auto error = Platform::MakeError<Platform::Exception>(message);
                       // Reported twice on purpose: to the listeners of claim errors in general,
                       // and to the caller of this claim.
                       onClaimError_(error);
                       claimed.Reject(error);
                   });
    return claimed;
}

// Sends the current local record with the build number and application identifier. The local
// status is not consulted: the backend's answer decides.
IPromise<> ProgressTracker::ClaimQuestReward(std::string_view id) {
    const QuestData* data = FindLocalQuest(id);
    if (!data) return Promise<>::Rejected(NotFound(id));
    return Claim<ClaimQuestRewardResponse, QuestData>(
        "ClaimQuestReward", std::string(id),
        ClaimQuestRequest{*data, BuildNumber(), Platform::Application::identifier()}, &ClaimQuestRewardResponse::quest,
        &ProgressTracker::UpdateQuest);
}

IPromise<> ProgressTracker::ClaimAchievementReward(std::string_view id) {
    const AchievementData* data = FindAchievementData(id);
    if (!data) return Promise<>::Rejected(NotFound(id));
    return Claim<ClaimAchievementRewardResponse, AchievementData>(
        "ClaimAchievementReward", std::string(id),
        ClaimAchievementRequest{*data, BuildNumber(), Platform::Application::identifier()},
        &ClaimAchievementRewardResponse::achievement, &ProgressTracker::UpdateAchievement);
}

ProgressItemStatus ProgressTracker::GetQuestStatus(std::string_view id) {
    QuestData* data = nullptr;
    const QuestConfig* config = nullptr;
    // An item without a record or a configuration reads as Obsolete, so callers need no separate
    // test for existence.
    return TryGetQuest(id, data, config) ? data->GetStatus(*config) : ProgressItemStatus::Obsolete;
}

ProgressItemStatus ProgressTracker::GetAchievementStatus(std::string_view id) {
    AchievementData* data = nullptr;
    const AchievementConfig* config = nullptr;
    return TryGetAchievement(id, data, config) ? data->GetStatus(*config) : ProgressItemStatus::Obsolete;
}

std::optional<QuestConfig> ProgressTracker::GetQuestConfig(std::string_view id) {
    const QuestConfig* config = questConfigs_.Find(id);
    return config ? std::optional<QuestConfig>(*config) : std::nullopt;
}

std::optional<AchievementConfig> ProgressTracker::GetAchievementConfig(std::string_view id) {
    const AchievementConfig* config = achievementConfigs_.Find(id);
    return config ? std::optional<AchievementConfig>(*config) : std::nullopt;
}

Platform::TimeSpan ProgressTracker::GetQuestCooldown(std::string_view id) {
    QuestData* data = nullptr;
    const QuestConfig* config = nullptr;
    IServerTime* clock = app() ? app()->ServerTime() : nullptr;
    // Zero means no wait left, but also an unknown quest or no server clock; GetQuestStatus tells
    // these apart.
    if (!TryGetQuest(id, data, config) || !clock) return Platform::TimeSpan::Zero();
    const std::int64_t now = clock->Now().Value();
    if (now >= data->unlockTimestamp) return Platform::TimeSpan::Zero();
    // A timestamp from the backend may lie further ahead than a span can hold.
    constexpr std::int64_t kLongest = std::numeric_limits<std::int64_t>::max() / Platform::TimeSpan::TicksPerSecond;
    const std::int64_t seconds = data->unlockTimestamp - now;
    // kLongest is the largest number of seconds whose product with TicksPerSecond still fits in 64
    // bits, so capping before multiplying keeps the product in range.
    return Platform::TimeSpan(std::min(seconds, kLongest) * Platform::TimeSpan::TicksPerSecond);
}

void ProgressTracker::RefreshCredits() {
    if (walletManager_) walletManager_->Refresh();
}

ItemProgress ProgressTracker::GetQuestProgress(std::string_view id) {
    QuestData* data = nullptr;
    const QuestConfig* config = nullptr;
    // -1 for both marks an unknown quest, since 0 is a real progress value.
    return TryGetQuest(id, data, config) ? data->GetProgress(*config) : ItemProgress{-1, -1};
}

AchievementProgress ProgressTracker::GetAchievementProgress(std::string_view id) {
    AchievementData* data = nullptr;
    const AchievementConfig* config = nullptr;
    if (!TryGetAchievement(id, data, config)) return {-1, -1, -1};
    // Past its records or its configured steps, an achievement shows its last target as reached.
    const ItemProgress progress = data->GetProgress(*config);
    return {progress.current, progress.target, data->currentStep};
}

// Quests are asked first, and the search stops at the first completed item. quest is true only for
// a quest's reward; false goes with an achievement's reward as well as with none, so read it
// together with the result.
bool ProgressTracker::IsAnyRewardAvailable(bool& quest) {
    for (QuestData& data : localData_.quests) {
        const QuestConfig* config = questConfigs_.Find(data.id);
        if (config && data.GetStatus(*config) == ProgressItemStatus::Completed) {
            quest = true;
            return true;
        }
    }
    quest = false;
    for (AchievementData& data : localData_.achievements) {
        const AchievementConfig* config = achievementConfigs_.Find(data.id);
        if (config && data.GetStatus(*config) == ProgressItemStatus::Completed) return true;
    }
    return false;
}

// Looks only at first steps: one counts when its reward is claimed or its progress has reached the
// configured target, so 10 of 10 counts and 9 of 10 does not. An empty list of steps makes
// FirstStep throw, which ends the search, is logged and gives false.
bool ProgressTracker::AtLeastOneAchievementCompleted() {
    try {
        for (const AchievementData& listed : localData_.achievements) {
            AchievementData* data = nullptr;
            const AchievementConfig* config = nullptr;
            if (!TryGetAchievement(listed.id, data, config)) continue;
            const AchievementData::Step& first = FirstStep(data->steps);
            if (first.rewardClaimed || first.progress >= FirstStep(config->steps).targetAmount) return true;
        }
    } catch (...) {
        Platform::Debug::LogException(std::current_exception());
    }
    return false;
}

void ProgressTracker::Log(std::string_view message) const {
    if (Config().enableDebugLog) Platform::Debug::Log("PROGRESS TRACKER: " + std::string(message));
}

// Errors too are silent unless enableDebugLog is set, so switch it on when looking for a refused
// increment or a duplicate id.
void ProgressTracker::LogError(std::string_view message) const {
    if (Config().enableDebugLog) Platform::Debug::LogError("PROGRESS TRACKER: " + std::string(message));
}

}  // namespace KlemborSDK
