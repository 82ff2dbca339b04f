/*
 * Answers cloud calls and configuration loads from scripts that a test fills, and starts the
 * tracker on top of them. SetUp points the scripted modules' static pointers at the fixture's
 * scripts, which lets a test script answers before StartTracker has built any module. A cloud call
 * is recorded, paired with a reply and handed to Deliver at once or from a queue. A configuration
 * load goes through ConfigScript::Release in the same way. The modules use their script unchecked
 * when called, so SetUp has to come before a start.
 */
#include "ProgressTestSupport.h"

#include <algorithm>
#include <utility>

#include "cloud/PlayfabCloudScriptManager.h"
#include "core/app/ModuleRegistry.h"
#include "core/services/CoroutineTimer.h"
#include "core/services/JsonSerializator.h"
#include "core/services/ServerTimeManager.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/json/Json.h"

TOWER_MODULE(ProgressTesting::ScriptedCloudScript, OrvaneFramework::ICloudScriptManager)
TOWER_MODULE(ProgressTesting::ScriptedConfigManager, OrvaneFramework::ICloudConfigManager)
TOWER_MODULE(ProgressTesting::TestNotifications, OrvaneFramework::INotificationsManager)

namespace ProgressTesting {

namespace {

// The scripted JSON is read into the record type that the caller asked for. Without an answer the
// caller gets an empty record and the code; with one, it gets the record even if the code is a
// failure.
void Deliver(CloudScript::Pending pending) {
    if (!pending.reply.answer) {
        pending.deliver({}, pending.reply.code);
        return;
    }
    std::any record;
    // Only the reading is guarded. An answer that does not fit the type becomes InvalidJson,
    // whatever code was scripted, while an exception from the caller's own callback passes through
    // and does not cause a second delivery.
    try {
        record = pending.type->FromValue(*pending.reply.answer);
    } catch (...) {
        pending.deliver({}, Code::InvalidJson);
        return;
    }
    pending.deliver(std::move(record), pending.reply.code);
}

}  // namespace

std::vector<std::string> CloudScript::Methods() const {
    std::vector<std::string> names;
    for (const Call& call : calls) names.push_back(call.method);
    return names;
}

// Null also stands for a call that sent no argument, so a test that must tell the two apart looks
// at `calls`.
boost::json::value CloudScript::LastArgs(std::string_view method) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->method == method) return it->args.empty() ? boost::json::value() : Platform::Json::Parse(it->args);
    }
    return nullptr;
}

void CloudScript::Release() {
    while (!pending.empty()) {
        // Emptied before delivering, because a callback may make a new call and append to
        // `pending` during the loop. The outer loop then takes those calls too.
        auto waiting = std::exchange(pending, {});
        for (auto& call : waiting) Deliver(std::move(call));
    }
}

void ScriptedCloudScript::ExecuteCloudScript(std::string_view method, CloudScriptArgs args, bool logStreamEvent, bool,
                                             const RecordType& resultType, Delivery deliver) {
    CloudScript& cloud = *script;
    // Recorded before the delivery, so calls made from inside the callback come after this one in
    // the list.
    cloud.calls.push_back(
        {std::string(method), args.value() ? Platform::Json::ToJson(*args.value()) : std::string(), logStreamEvent});
    CloudScript::Reply reply = cloud.fallback;
    // The first entry of that name wins, which gives repeated calls their answers in the order
    // scripted.
    const auto scripted = std::find_if(cloud.replies.begin(), cloud.replies.end(),
                                       [method](const auto& entry) { return entry.first == method; });
    if (scripted != cloud.replies.end()) {
        reply = std::move(scripted->second);
        // Removed before the delivery: with Inline, a callback that calls the same function again
        // must find the next answer, not this one.
        cloud.replies.erase(scripted);
    }
    CloudScript::Pending pending{std::move(reply), &resultType, std::move(deliver)};
    if (cloud.delivery == CloudScript::Delivery::Inline) {
        Deliver(std::move(pending));
    } else {
        cloud.pending.push_back(std::move(pending));
    }
}

void ScriptedCloudScript::Update() {
    if (script && script->delivery == CloudScript::Delivery::NextFrame) {
        // Answers to calls made while these are delivered wait for the frame after.
        auto waiting = std::exchange(script->pending, {});
        for (auto& call : waiting) Deliver(std::move(call));
    }
}

void ConfigScript::Release() {
    // Without a document the configuration stays as it is, but the load still resolves, so a start
    // that waits for it goes on.
    for (auto& load : std::exchange(pending, {})) {
        if (document && load.type) load.type->FromJson(*document, load.config);
        load.done.Resolve();
    }
}

IPromise<> ScriptedConfigManager::LoadConfig(const ConfigType* type, void* configToOverride, std::string_view) {
    ConfigScript& configs = *script;
    ++configs.loads;
    auto done = Promise<>::Create();
    // Queued even when not held, so both ways share Release; the promise returned may therefore be
    // resolved already.
    configs.pending.push_back({type, configToOverride, done});
    if (!configs.hold) configs.Release();
    return done;
}

QuestData QuestState(std::string id, std::int32_t progress, QuestFields fields) {
    QuestData quest;
    quest.id = std::move(id);
    quest.progress = progress;
    quest.rewardClaimed = fields.rewardClaimed;
    quest.unlockTimestamp = fields.unlockTimestamp;
    quest.completedTimesAmount = fields.completedTimesAmount;
    return quest;
}

AchievementData AchievementState(std::string id, std::vector<std::int32_t> steps, std::int32_t currentStep) {
    AchievementData achievement;
    achievement.id = std::move(id);
    for (const std::int32_t progress : steps) achievement.steps.push_back({false, progress});
    achievement.currentStep = currentStep;
    return achievement;
}

QuestConfig Quest(std::string id, std::int32_t target, bool repeatable, std::int32_t reward, bool autoStart) {
    QuestConfig quest;
    quest.id = std::move(id);
    quest.targetAmount = target;
    quest.repeatable = repeatable;
    quest.cooldownHours = repeatable ? 1 : 0;
    quest.reward = reward;
    quest.autoStart = autoStart;
    return quest;
}

AchievementConfig Achievement(std::string id, std::vector<std::pair<std::int32_t, std::int32_t>> steps,
                              bool allowOvershoot) {
    AchievementConfig achievement;
    achievement.id = std::move(id);
    // Drops whatever steps a default configuration has, so the rewards below start at 5 and go on
    // with 10 and 15.
    achievement.steps.clear();
    for (const auto& [start, target] : steps) {
        achievement.steps.push_back({static_cast<std::int32_t>(5 * achievement.steps.size() + 5), start, target});
    }
    achievement.allowOvershoot = allowOvershoot;
    return achievement;
}

boost::json::value Summary(std::int32_t totalProgress, std::string md5) {
    return {{"totalProgress", totalProgress}, {"md5", std::move(md5)}};
}

void ProgressTest::SetUp() {
    ServiceTest::SetUp();
    ScriptedCloudScript::script = &cloud;
    ScriptedConfigManager::script = &configDocument;
    config.enableDebugLog = true;
    Serve("Configs/ProgressTrackerConfig", &config);
}

void ProgressTest::TearDown() {
    // The pointers are cleared last, so that whatever the base's teardown still runs finds its
    // script. Left set, they would point into a destroyed fixture.
    ServiceTest::TearDown();
    ScriptedCloudScript::script = nullptr;
    ScriptedConfigManager::script = nullptr;
}

IPromise<> ProgressTest::StartTracker() {
    StartRun();
    // Written after StartRun and used up by one start. A restart without a new StoreProgress thus
    // begins with what the tracker itself has saved.
    if (storedProgress_) Platform::PlayerPrefs::SetString("ProgressData", *std::exchange(storedProgress_, {}));
    // Starts the module list afresh, or a restart would add the modules a second time.
    factory = {};
    factory.Add<CoroutineTimer, ITimer>()
        .Add<JsonSerializator, ISerializator>()
        .Add<ServerTimeManager, IServerTime>()
        .Add<ScriptedConfigManager, ICloudConfigManager>()
        .Add<TestSupport::ScriptedWallet, IWalletManager>();
    if (realEnvelope) {
        factory.Add<PlayfabCloudScriptManager, ICloudScriptManager>();
    } else {
        factory.Add<ScriptedCloudScript, ICloudScriptManager>();
    }
    if (withNotifications) factory.Add<TestNotifications, INotificationsManager>();
    factory.Add(ModuleLink::Create<IProgressTracker>(ModuleRegistry::Class<ProgressTracker>(), {},
                                                     ModuleConfigLink("Configs/ProgressTrackerConfig")));
    CreateApp();
    tracker_ = App<>::Core()->GetModule<ProgressTracker>();
    EXPECT_NE(tracker_, nullptr);
    // A missing tracker has failed the expectation above; the resolved promise merely lets
    // StartTracker return.
    return tracker_ ? tracker_->Init() : Promise<>::Resolved();
}

void ProgressTest::StoreProgress(const ProgressTracker::ProgressData& data) {
    StoreProgress(Platform::Json::ToJson(data));
}

std::vector<std::string> ProgressTest::TrackerLines(Platform::LogType type) {
    constexpr std::string_view kPrefix = "PROGRESS TRACKER: ";
    std::vector<std::string> lines;
    for (const auto& entry : log().Entries()) {
        if (entry.type == type && entry.message.starts_with(kPrefix))
            lines.push_back(entry.message.substr(kPrefix.size()));
    }
    return lines;
}

std::int64_t ProgressTest::Now() { return App<>::Core()->ServerTime()->Now().Value(); }

}  // namespace ProgressTesting
