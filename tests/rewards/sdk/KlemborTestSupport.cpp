/*
 * Builds the application that the facade's tests boot, with fakes in place of its reward and cloud
 * modules. SetUp resets the static state and registers a provider for the manifest; Klembor::Init
 * later loads that manifest, and only then are the test's fakes and holdBoot read. The modules it
 * names can afterwards be reached through the accessors, which look them up in the running
 * application. TearDown undoes this, the scene first and the provider last.
 */
#include "KlemborTestSupport.h"

#include <fstream>
#include <memory>
#include <stdexcept>

#include "cloud/PlayfabCloudScriptManager.h"
#include "core/app/App.h"
#include "core/app/ModuleRegistry.h"
#include "core/modules/IAdsManager.h"
#include "core/modules/ICloudAuthentication.h"
#include "core/modules/IProgressTracker.h"
#include "core/modules/IWalletManager.h"
#include "platform/device/PackageManager.h"
#include "platform/engine/Debug.h"
#include "rewards/lottery/Lottery.h"
#include "rewards/sdk/ModuleManifest.h"
#include "support/AppManifest.h"

// Makes each fake known to the module registry under the interface it serves. A manifest link to a
// class the registry does not know drops its slot silently, so a new fake needs a line here too.
TOWER_MODULE(TestSupport::ScriptedAdsManager, OrvaneFramework::IAdsManager)
TOWER_MODULE(TestSupport::ScriptedWallet, OrvaneFramework::IWalletManager)
TOWER_MODULE(TestSupport::ScriptedProgressTracker, OrvaneFramework::IProgressTracker)
TOWER_MODULE(TestSupport::ScriptedCloudAuthentication, OrvaneFramework::ICloudAuthentication)
TOWER_MODULE(KlemborTesting::TestNotifications, OrvaneFramework::INotificationsManager)
TOWER_MODULE(KlemborTesting::TestRateUs, OrvaneFramework::IRateUsManager)
TOWER_MODULE(KlemborTesting::TestOfferWallReceiver, OrvaneFramework::IOfferWallReceiver)
TOWER_MODULE(TestSupport::HeldStart, OrvaneFramework::IInstallReferrerProvider)

namespace KlemborTesting {

using KlemborSDK::Klembor;
using KlemborSDK::ModuleManifest;

namespace {

template <class T>
T& Module() {
    // Null before a boot and for a fake the test left out. Throwing then fails the test with the
    // type's name instead of crashing on a null reference.
    auto* module = App<>::Core() ? App<>::Core()->GetModule<T>() : nullptr;
    if (!module) throw std::logic_error("the application has no " + Platform::TypeName<T>());
    return *module;
}

}  // namespace

void TestNotifications::Schedule(const ILink&, std::int64_t secondsDelay, std::string_view extraId) {
    // A delay of 60 with the id "daily" is recorded as "link 60 daily"; an empty id leaves a
    // trailing space, which expected texts must include.
    scheduled.push_back("link " + std::to_string(secondsDelay) + " " + std::string(extraId));
}

void TestNotifications::ScheduleDefault(std::string_view titleKey, std::string_view messageKey,
                                        std::int64_t secondsDelay, std::string_view extraId) {
    scheduled.push_back(std::string(titleKey) + " " + std::string(messageKey) + " " + std::to_string(secondsDelay) +
                        " " + std::string(extraId));
}

Platform::Testing::HeadlessOptions KlemborTest::Options() {
    Platform::Testing::HeadlessOptions options;
    // Fixes the language, so that expected texts do not depend on a default.
    options.engine.systemLanguage = Platform::SystemLanguage::English;
    return options;
}

void KlemborTest::SetUp() {
    EngineTest::SetUp();
    App<>::ResetStatics();
    Klembor::ResetStatics();
    // The fortune wheel's window starts the lotteries in every booted application.
    KlemborSDK::Lottery::ResetStatics();
    // A fresh pending promise for every test: one that an earlier test resolved would let a held
    // boot through at once.
    TestSupport::HeldStart::Gate() = Promise<>::Create();
    // Code-made assets come before the files: the boot configuration's manifest is this one while the test runs.
    manifest_ = Platform::Resources::Register("ModuleManifest", [this]() -> std::unique_ptr<Platform::Object> {
        using namespace TestSupport;
        // Runs when the boot loads the manifest, not here in SetUp, so what the test body sets
        // before Boot still counts. Slots not assigned below keep what AppManifest put in them.
        auto manifest = AppManifest();
        manifest->progress = LinkIf<ScriptedProgressTracker, IProgressTracker>(fakes.progress);
        manifest->auth = LinkIf<ScriptedCloudAuthentication, ICloudAuthentication>(fakes.auth);
        manifest->wallet = LinkIf<ScriptedWallet, IWalletManager>(fakes.wallet);
        manifest->script = LinkIf<PlayfabCloudScriptManager, ICloudScriptManager>(fakes.script);
        // An empty link leaves the slot without a module, so the boot does not wait for the real
        // one, such as the privacy module's consent.
        manifest->cloudConfig = {};
        manifest->privacy = {};
        manifest->ads = LinkIf<ScriptedAdsManager, IAdsManager>(fakes.ads);
        manifest->analytics = {};
        manifest->notifications = LinkIf<TestNotifications, INotificationsManager>(fakes.notifications);
        // The held start borrows this slot: the boot waits for its gate. Without holdBoot the slot
        // is empty and nothing waits.
        manifest->installReferrer = LinkIf<HeldStart, IInstallReferrerProvider>(holdBoot);
        manifest->rateUs = LinkIf<TestRateUs, IRateUsManager>(fakes.rateUs);
        manifest->offerWall = {};
        manifest->offerWallReceiver = LinkIf<TestOfferWallReceiver, IOfferWallReceiver>(fakes.offerWallReceiver);
        manifest->adsLogger = {};
        manifest->customOfferWall = {};
        // Last, so that a derived fixture can replace any of the choices above.
        ChangeManifest(*manifest);
        return manifest;
    });
}

void KlemborTest::TearDown() {
    // The scene objects go first: what they hold of the facade and the modules is still there when they leave.
    EngineTest::TearDown();
    App<>::ResetStatics();
    Klembor::ResetStatics();
    KlemborSDK::Lottery::ResetStatics();
    // The provider captures this fixture, so it must not stay registered once the fixture is gone.
    Platform::Resources::Unregister(manifest_);
}

void KlemborTest::Boot() {
    Klembor::Init(
        [this] { callbacks.push_back("success"); },
        [this](const std::exception_ptr& error) { callbacks.push_back("error: " + TestSupport::MessageOf(error)); });
    Frames(3);
}

void KlemborTest::ReleaseBoot() {
    // Has an effect only if holdBoot was set before the boot; the frames then let the rest of the
    // boot and its callbacks run.
    TestSupport::HeldStart::Gate().Resolve();
    Frames(3);
}

// These accessors need a Boot first, though not a finished one: a held boot already has its
// modules.
TestSupport::ScriptedAdsManager& KlemborTest::Ads() { return Module<TestSupport::ScriptedAdsManager>(); }
TestSupport::ScriptedWallet& KlemborTest::Wallet() { return Module<TestSupport::ScriptedWallet>(); }
TestSupport::ScriptedProgressTracker& KlemborTest::Tracker() { return Module<TestSupport::ScriptedProgressTracker>(); }
TestSupport::ScriptedCloudAuthentication& KlemborTest::Auth() {
    return Module<TestSupport::ScriptedCloudAuthentication>();
}
TestRateUs& KlemborTest::RateUs() { return Module<TestRateUs>(); }
TestNotifications& KlemborTest::Notifications() { return Module<TestNotifications>(); }
TestOfferWallReceiver& KlemborTest::Receiver() { return Module<TestOfferWallReceiver>(); }

Strings KlemborTest::Errors() { return log().Messages(Platform::LogType::Error); }

void KlemborTest::InstallApp(const std::string& packageId) {
    // Appends, so several calls list several packages, one on each line. The temporary stream
    // closes at the end of the statement, so the line is in the file when the method returns.
    std::ofstream(headless().dataFolder() / Platform::Device::DesktopPackageManager::kFileName, std::ios::app)
        << packageId << "\n";
}

}  // namespace KlemborTesting
