/*
 * Gives the analytics tests an application to run against and the means to see what it did. A hub
 * template with two recording adapters is registered during static initialisation; every adapter
 * operation ends in Record, which writes an engine log line or throws, as the shared script says.
 * SetUp and TearDown reset the process-wide state around each test, and Start builds the
 * application from the chosen modules. Trace, SentEvents and Saved then read the outcome from the
 * log, the sink and the settings file. Start has to come before hub, ads or config, which look
 * their module up in the main application.
 */
#include "AnalyticsTestSupport.h"

#include "core/app/ModuleRegistry.h"
#include "monetization/analytics/AnalyticsHubTemplate.h"
#include "platform/analytics/AppsFlyer.h"
#include "platform/base/Exception.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"

TOWER_MODULE(TestSupport::ScriptedAdsManager, OrvaneFramework::IAdsManager)
TOWER_MODULE(TestSupport::ScriptedConfigManager, OrvaneFramework::ICloudConfigManager)

namespace AnalyticsTesting {

namespace {

// Only the initialiser matters: it registers the template before a test can call Start with its
// path.
[[maybe_unused]] const auto registered =
    Platform::Resources::RegisterTemplate(kTestTemplate, [](Platform::GameObject& root) {
        BuildAnalyticsHub(root);
        // These names are what Script::throwIn is compared with, so a test can make one adapter
        // fail and still watch the other.
        for (const char* name : {"Recorder", "LastRecorder"}) {
            Platform::GameObject::Create(name, root.transform())->AddComponent<RecordingAdapter>();
        }
    });

}  // namespace

void RecordingAdapter::LogEvent(std::string_view eventName, const AnalyticsArgs& args) {
    std::string text(eventName);
    // An argument without a value is written as null: event "e" with a="1" and then an unset b
    // gives "e a=1 b=null".
    for (const auto& [key, value] : args) text += " " + key + "=" + value.value_or("null");
    Record("LogEvent", text);
}

void RecordingAdapter::LogPurchase(std::string_view productId, std::string_view currencyCode, Platform::Decimal price,
                                   std::string_view transactionId) {
    Record("LogPurchase", std::string(productId) + " " + std::string(currencyCode) + " " + price.ToString() + " " +
                              std::string(transactionId));
}

void RecordingAdapter::LogRewardedVideoSuccess(std::string_view placementId) {
    // Read during the call and ahead of Record, which may throw, so the entry is kept even when
    // this adapter is the failing one.
    script().watchedAdStoredAtSuccess.push_back(Platform::PlayerPrefs::HasKey(AnalyticsHub::WATCHED_AD));
    Record("LogRewardedVideoSuccess", placementId);
}

void RecordingAdapter::LogRewardedVideoError(std::string_view placementId, std::string_view errorType,
                                             std::string_view errorCode) {
    Record("LogRewardedVideoError",
           std::string(placementId) + " " + std::string(errorType) + " " + std::string(errorCode));
}

void RecordingAdapter::Record(std::string_view operation, std::string_view argument) {
    // Noted before the throw, so a failing operation still leaves its thread in the list.
    script().threads.push_back(std::this_thread::get_id());
    if (script().throwIn == gameObject()->name()) {
        throw Platform::InvalidOperationException(gameObject()->name() + " failed in " + std::string(operation));
    }
    Platform::Debug::Log("adapter " + gameObject()->name() + " " + std::string(operation) + ": " +
                         std::string(argument));
}

Platform::Testing::HeadlessOptions AnalyticsTest::Options() {
    Platform::Testing::HeadlessOptions options;
    // Saved looks for settings.db in the data folder, so the settings have to be kept on disk.
    options.engine.persistentSettings = true;
    return options;
}

void AnalyticsTest::SetUp() {
    EngineTest::SetUp();
    App<>::ResetStatics();
    RecordingAdapter::script() = {};
    Platform::Analytics::AppsFlyer::Reset();
    Platform::Analytics::Events::SetSink(sink);
}

void AnalyticsTest::TearDown() {
    // The application is dropped first, while the engine is still up; the base class takes the
    // engine's side down last.
    App<>::ResetStatics();
    Platform::Analytics::Events::SetSink(nullptr);
    Platform::Analytics::AppsFlyer::Reset();
    RecordingAdapter::script() = {};
    EngineTest::TearDown();
}

void AnalyticsTest::Start(Setup setup) {
    if (setup.ads) factory.Add<TestSupport::ScriptedAdsManager, IAdsManager>();
    if (setup.config) factory.Add<TestSupport::ScriptedConfigManager, ICloudConfigManager>();
    factory.Add(ModuleLink::Create<IAnalyticsManager>(ModuleRegistry::Class<AnalyticsHub>(),
                                                      BehaviourModuleLink(setup.hubTemplate)));
    AnalyticsApp::Create(nullptr, logger, factory, false);
    Frame();
}

AnalyticsHub& AnalyticsTest::hub() {
    return dynamic_cast<AnalyticsHub&>(*AnalyticsApp::Main().GetModule<IAnalyticsManager>());
}

TestSupport::ScriptedAdsManager& AnalyticsTest::ads() {
    return dynamic_cast<TestSupport::ScriptedAdsManager&>(*AnalyticsApp::Main().GetModule<IAdsManager>());
}

TestSupport::ScriptedConfigManager& AnalyticsTest::config() {
    // Needs Setup::config, which is off by default. The cast to a reference throws std::bad_cast
    // if another implementation holds the interface.
    return dynamic_cast<TestSupport::ScriptedConfigManager&>(*AnalyticsApp::Main().GetModule<ICloudConfigManager>());
}

Strings AnalyticsTest::Trace() {
    Strings lines;
    for (const auto& line : log().Messages(Platform::LogType::Log)) {
        if (line.starts_with("ANALYTICS ") || line.starts_with("adapter ")) lines.push_back(line);
    }
    return lines;
}

Strings AnalyticsTest::SentEvents() {
    Strings events;
    for (const auto& event : sink->Events()) events.push_back(event.sdk + " " + event.name);
    return events;
}

bool AnalyticsTest::Saved(std::string_view key) {
    // Opens the file through a store of its own instead of asking PlayerPrefs, so a value that is
    // set but not yet written out does not count.
    return Platform::SettingsStore::Open(headless().dataFolder() / "settings.db")->HasKey(key);
}

}  // namespace AnalyticsTesting
