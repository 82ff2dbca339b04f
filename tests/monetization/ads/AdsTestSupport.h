#pragma once

// The advert modules' test bench: the headless engine, a simulated ad network installed as the process's (manual
// delivery by default: the test hands the reports over from a worker thread), a boot object that counts the pauses
// to ignore, the AdMob manager's configuration as an asset the test fills in, an application of the test's modules,
// and a log of every advert event with the thread it came on.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/app/App.h"
#include "core/app/IBoot.h"
#include "core/modules/IAdsManager.h"
#include "monetization/ads/AdmobAdsManager.h"
#include "monetization/ads/AdmobConfig.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/engine/Resources.h"
#include "support/ListModuleFactory.h"
#include "support/Loggers.h"
#include "support/UiTest.h"

namespace AdsTesting {

using namespace OrvaneFramework;
using Platform::Ads::AdFormat;
using Platform::Ads::LoadOutcome;
using Platform::Ads::ShowOutcome;
using Strings = std::vector<std::string>;
using Result = RewardedShowResult;

class AdsApp : public App<AdsApp> {};

class TestBoot : public IBoot {
public:
    int ignoredPauses = 0;
    void IgnoreNextPauseEvent() override { ++ignoredPauses; }
    IPromise<> Restart() override { return Promise<>::Resolved(); }
    Platform::Event<void()>& OnPaused() override { return onPaused; }
    Platform::Event<void()>& OnResumed() override { return onResumed; }
    Platform::Event<void()>& OnInitialized() override { return onInitialized; }
    Platform::Event<void(bool)>& OnFocused() override { return onFocused; }

private:
    Platform::Event<void()> onPaused, onResumed, onInitialized;
    Platform::Event<void(bool)> onFocused;
};

// Every event of a manager, in order, as "Event(argument)", with whether it came on the main thread.
class EventLog {
public:
    void Listen(IAdsManager& ads);
    // The events so far, and forgets them.
    Strings Take();
    // Every event came on the test's main thread.
    bool AllOnMainThread() const;

private:
    void Add(std::string line);
    mutable std::mutex mutex_;
    Strings lines_;
    std::thread::id main_ = std::this_thread::get_id();
    bool offMain_ = false;
};

// An event of a show of "fortune_wheel", as EventLog writes it.
inline std::string At(const std::string& event) { return event + "(fortune_wheel)"; }

// The settled value of a promise, or nothing while it is pending.
template <class T>
std::optional<T> ValueOf(const IPromise<T>& promise) {
    std::optional<T> value;
    promise.Done([&](const T& settled) { value = settled; });
    return value;
}

class AdsTest : public Platform::Testing::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The device answers the advertising-id request with `advertisingId`, on the platform `platform`.
    Platform::Testing::HeadlessOptions Options() override;

    // The network of the test, made from `networkOptions` on first use and installed as the process's.
    Platform::Ads::SimulatedAdNetwork& network();
    // The modules: the timer and whatever the test adds.
    TestSupport::ListModuleFactory& factory() { return factory_; }
    // The AdMob manager with `config` as its configuration asset, as it is when the manager starts.
    void AddAdmob();
    // The resource path of that asset.
    const std::string& ConfigPath() const { return configPath_; }
    // Starts the application; the ready promise has resolved on return.
    void Start();
    // Ends the application and the network, for the next case of a table: the timer is the only module again.
    void Restart();
    // Hands every due report over, from a thread of its own.
    void Deliver();
    // A frame, after the due reports were handed over.
    void Step(int frames = 1);
    AdmobAdsManager& admob() { return *AdsApp::Main().GetModule<AdmobAdsManager>(); }

    Platform::Ads::SimulatedAdOptions networkOptions{
        .delivery = Platform::Ads::AdDelivery::Manual, .show = ShowOutcome::EarnAndClose(), .pauseWhileShowing = false};
    AdmobConfig config;
    std::string advertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";
    Platform::RuntimePlatform platform = Platform::RuntimePlatform::LinuxPlayer;
    TestBoot boot;
    TestSupport::RecordingLogger logger;
    EventLog events;

private:
    std::shared_ptr<Platform::Ads::SimulatedAdNetwork> network_;
    TestSupport::ListModuleFactory factory_;
    // Each application of a test reads an asset of its own.
    void RegisterConfig();
    std::string configPath_;
    Platform::Resources::RegistrationId configRegistration_ = 0;
};

}  // namespace AdsTesting
