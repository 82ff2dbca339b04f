#pragma once

// An application with the analytics hub on a test template (the real adapters, then two recording ones), a
// scripted ads module and, when asked, a scripted configuration module; the analytics SDKs send to a recording
// sink and the stored settings are kept in the engine's data folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/app/App.h"
#include "monetization/analytics/AnalyticsAdapter.h"
#include "monetization/analytics/AnalyticsHub.h"
#include "platform/analytics/Events.h"
#include "support/HeadlessEngine.h"
#include "support/ListModuleFactory.h"
#include "support/Loggers.h"
#include "support/ScriptedAdsManager.h"
#include "support/ScriptedConfigManager.h"

namespace AnalyticsTesting {

using namespace OrvaneFramework;
using Strings = std::vector<std::string>;

class AnalyticsApp : public App<AnalyticsApp> {};

// The template of the tests: the hub's own, then the adapters "Recorder" and "LastRecorder".
inline constexpr const char* kTestTemplate = "Tests/AnalyticsHub";

// Writes "adapter <its object's name> <operation>: <argument>" to the engine log for each operation it gets, and
// throws instead where the test says.
class RecordingAdapter : public AnalyticsAdapter {
public:
    struct Script {
        // The object's name whose adapter throws.
        std::string throwIn;
        // The threads its operations ran on.
        std::vector<std::thread::id> threads;
        // Whether "WatchedAd" was stored when LogRewardedVideoSuccess reached it.
        std::vector<bool> watchedAdStoredAtSuccess;
    };
    static Script& script() {
        static Script s;
        return s;
    }

    void LogEvent(std::string_view eventName, const AnalyticsArgs& args) override;
    void LogPurchase(std::string_view productId, std::string_view currencyCode, Platform::Decimal price,
                     std::string_view transactionId) override;
    void LogFirstPurchase(std::string_view productId) override { Record("LogFirstPurchase", productId); }
    void LogRewardedVideoStarted(std::string_view placementId) override {
        Record("LogRewardedVideoStarted", placementId);
    }
    void LogFirstAdWatched(std::string_view placementId) override { Record("LogFirstAdWatched", placementId); }
    void LogRewardedVideoSuccess(std::string_view placementId) override;
    void LogRewardedVideoAttemptToShow(std::string_view placementId) override {
        Record("LogRewardedVideoAttemptToShow", placementId);
    }
    void LogInterstitialWatched() override { Record("LogInterstitialWatched", ""); }
    void LogRewardedVideoError(std::string_view placementId, std::string_view errorType,
                               std::string_view errorCode) override;
    void LogLevelUp(std::int32_t level) override { Record("LogLevelUp", std::to_string(level)); }

private:
    void Record(std::string_view operation, std::string_view argument);
};

class AnalyticsTest : public Platform::Testing::EngineTest {
protected:
    struct Setup {
        bool ads = true;
        bool config = false;
        const char* hubTemplate = kTestTemplate;
    };

    Platform::Testing::HeadlessOptions Options() override;
    void SetUp() override;
    void TearDown() override;

    // Creates the application and runs its first frame.
    void Start(Setup setup);
    void Start() { Start(Setup{}); }

    AnalyticsHub& hub();
    TestSupport::ScriptedAdsManager& ads();
    TestSupport::ScriptedConfigManager& config();
    // The engine log's lines of the hub ("ANALYTICS ...") and of the recording adapters ("adapter ..."), in order.
    Strings Trace();
    // "<sdk> <event name>" for every event sent, in order.
    Strings SentEvents();
    // Whether the stored settings on disk hold the key (what Save wrote).
    bool Saved(std::string_view key);

    std::shared_ptr<Platform::Analytics::RecordingEventSink> sink =
        std::make_shared<Platform::Analytics::RecordingEventSink>();
    TestSupport::RecordingLogger logger;
    TestSupport::ListModuleFactory factory;
};

}  // namespace AnalyticsTesting
