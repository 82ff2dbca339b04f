#pragma once

// The progress tracker's bench: the tracker in a small application over the real timer, local cache and server
// clock, with a scripted envelope, configuration module, wallet (registered by the facade's tests) and
// notifications. Every run keeps its stored settings in the test's folder, so a second StartTracker is a restart.
//
//     config.quests = {Quest("daily", 3)};
//     cloud.Answer("GetProgressSummary", Code::OK, Summary(0));
//     StartTracker();
//     tracker().IncrementQuest("daily", 1);

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/value.hpp>

#include "core/app/Module.h"
#include "core/modules/ICloudConfigManager.h"
#include "core/modules/ICloudScriptManager.h"
#include "core/modules/INotificationsManager.h"
#include "core/modules/IWalletManager.h"
#include "core/services/ServiceTestSupport.h"
#include "rewards/progress/ProgressTracker.h"
#include "support/ScriptedWallet.h"

namespace ProgressTesting {

using namespace OrvaneFramework;
using KlemborSDK::ProgressTracker;
using KlemborSDK::ProgressTrackerConfig;
using Code = CloudScriptResponseCode;

// Cloud functions answered as the test says, by name and in order; a name without a scripted answer left gets
// `fallback`. Delivery: inside the call, at the envelope module's next frame, or when the test releases it. The
// script outlives the runs, so that a test scripts the start before the modules exist.
struct CloudScript {
    enum class Delivery { Inline, NextFrame, Held };
    struct Reply {
        Code code = Code::OK;
        // Read into the caller's record; none: an OK without a record.
        std::optional<boost::json::value> answer;
    };
    struct Call {
        std::string method;
        // The argument's compact JSON; empty when none was sent.
        std::string args;
        bool logStreamEvent = false;
    };
    struct Pending {
        Reply reply;
        const RecordType* type;
        ICloudScriptManager::Delivery deliver;
    };

    Delivery delivery = Delivery::Inline;
    Reply fallback{Code::NoInternet, std::nullopt};
    std::vector<Call> calls;

    void Answer(const std::string& method, Code code, std::optional<boost::json::value> answer = std::nullopt) {
        replies.push_back({method, {code, std::move(answer)}});
    }
    // The names of the functions called, in order.
    std::vector<std::string> Methods() const;
    // The argument of the last call of the function, parsed; null when there was none.
    boost::json::value LastArgs(std::string_view method) const;
    // Delivers what waits, and what that causes in turn at once.
    void Release();

    std::deque<std::pair<std::string, Reply>> replies;
    std::vector<Pending> pending;
};

class ScriptedCloudScript : public BehaviourModule, public virtual ICloudScriptManager {
public:
    inline static CloudScript* script = nullptr;

    ScriptedCloudScript() = default;
    ScriptedCloudScript(const ScriptedCloudScript&) = delete;

    using ICloudScriptManager::ExecuteCloudScript;
    void ExecuteCloudScript(std::string_view method, CloudScriptArgs args, bool logStreamEvent,
                            bool executeLatestRevision, const RecordType& resultType, Delivery deliver) override;

protected:
    void Update() override;
};

// The configuration document, applied over the tracker's copy at once or when the test releases it.
struct ConfigScript {
    std::optional<std::string> document;
    bool hold = false;
    int loads = 0;
    struct Pending {
        const ConfigType* type;
        void* config;
        Promise<> done;
    };
    std::vector<Pending> pending;

    void Release();
};

class ScriptedConfigManager : public Module, public virtual ICloudConfigManager {
public:
    inline static ConfigScript* script = nullptr;

    IPromise<std::any> LoadConfig(const RecordType&) override { return Promise<std::any>::Resolved({}); }
    using ICloudConfigManager::LoadConfig;
    IPromise<> LoadConfig(const ConfigType* type, void* configToOverride, std::string_view typeArgument) override;
};

class TestNotifications : public Module, public virtual INotificationsManager {
public:
    // "title|message|delay" of every ScheduleDefault.
    std::vector<std::string> scheduled;

    void Schedule(const ILink&, std::int64_t, std::string_view) override {}
    void ScheduleDefault(std::string_view titleKey, std::string_view messageKey, std::int64_t secondsDelay,
                         std::string_view) override {
        scheduled.push_back(std::string(titleKey) + "|" + std::string(messageKey) + "|" + std::to_string(secondsDelay));
    }
    void Cancel(const ILink&, std::string_view) override {}
    bool Enabled() override { return true; }
    void SetEnabled(bool) override {}
};

// The fake device clock's start in every run, in unix seconds.
inline constexpr std::int64_t kClockStart = 1'704'067'200;

struct QuestFields {
    bool rewardClaimed = false;
    std::int64_t unlockTimestamp = 0;
    std::int32_t completedTimesAmount = 0;
};
QuestData QuestState(std::string id, std::int32_t progress, QuestFields fields = {});
// An achievement's state with the progress of each step, none claimed.
AchievementData AchievementState(std::string id, std::vector<std::int32_t> steps, std::int32_t currentStep = 0);

QuestConfig Quest(std::string id, std::int32_t target, bool repeatable = false, std::int32_t reward = 10,
                  bool autoStart = true);
// Steps of (startAmount, targetAmount), each paying 5 per step index + 5.
AchievementConfig Achievement(std::string id, std::vector<std::pair<std::int32_t, std::int32_t>> steps,
                              bool allowOvershoot = false);

// A summary answer.
boost::json::value Summary(std::int32_t totalProgress, std::string md5 = "");

class ProgressTest : public ServiceTesting::ServiceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A run with a new application; answers the tracker's start.
    IPromise<> StartTracker();
    ProgressTracker& tracker() { return *tracker_; }
    TestSupport::ScriptedWallet& wallet() { return *Get<TestSupport::ScriptedWallet>(); }
    TestNotifications* notifications() { return Get<TestNotifications>(); }

    // Stores the progress (or the text) under "ProgressData" for the next run's start.
    void StoreProgress(const ProgressTracker::ProgressData& data);
    void StoreProgress(std::string text) { storedProgress_ = std::move(text); }
    // The lines of the tracker's log ("PROGRESS TRACKER: " removed) of the type, in order.
    std::vector<std::string> TrackerLines(Platform::LogType type = Platform::LogType::Log);
    // The unix second of the server clock.
    std::int64_t Now();

    // The tracker's configuration asset for every run; logging on.
    ProgressTrackerConfig config;
    CloudScript cloud;
    ConfigScript configDocument;
    // Whether the next run has a notifications module.
    bool withNotifications = true;
    // The next run's envelope: the real module over the process's backend client, or the scripted one.
    bool realEnvelope = false;

private:
    template <class M>
    M* Get() {
        return App<>::Core() ? App<>::Core()->GetModule<M>() : nullptr;
    }

    ProgressTracker* tracker_ = nullptr;
    std::optional<std::string> storedProgress_;
};

}  // namespace ProgressTesting
