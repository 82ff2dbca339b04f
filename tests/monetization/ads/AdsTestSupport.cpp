/*
 * Runs an application of advert modules over a simulated network and logs the advert events. SetUp
 * registers the timer and the configuration asset, the test adds its modules, and Start installs
 * the network before it creates the application and then attaches the log. Step alternates
 * deliveries on a worker thread with frames on the main one, so that work passed to the main
 * thread gets its turn. Restart brings the bench back to its first state within a test.
 */
#include "AdsTestSupport.h"

#include "core/app/ModuleRegistry.h"
#include "core/services/CoroutineTimer.h"
#include "platform/base/Enum.h"
#include "support/PromiseExpectations.h"

namespace AdsTesting {

// The handlers keep a pointer to this log and are never removed, so the log must outlive the
// manager's last event.
void EventLog::Listen(IAdsManager& ads) {
    ads.OnRewardedAttemptToShow().Add([this](const std::string& id) { Add("Attempt(" + id + ")"); });
    ads.OnRewardedShowStarted().Add([this](const std::string& id) { Add("ShowStarted(" + id + ")"); });
    ads.OnRewardedClosed().Add([this](const std::string& id) { Add("Closed(" + id + ")"); });
    ads.OnRewardedSuccessfully().Add([this](const std::string& id) { Add("Successfully(" + id + ")"); });
    ads.OnRewardedAdRequested().Add([this] { Add("Requested"); });
    ads.OnRewardedAdLoaded().Add([this] { Add("Loaded"); });
    ads.OnRewardedAdLoadingFailed().Add([this] { Add("LoadingFailed"); });
    ads.OnRewardedError().Add([this](const RewardedAdErrorArgs& e) {
        Add("Error(" + e.placementId + ", " + e.errorType + ", " + e.errorMessage + ")");
    });
    ads.OnInterstitialWatched().Add([this] { Add("InterstitialWatched"); });
    ads.BannerShown().AddOnValueChanged([this](const bool& shown) { Add(shown ? "Banner(true)" : "Banner(false)"); });
}

Strings EventLog::Take() {
    std::lock_guard lock(mutex_);
    // The off-thread mark isn't reset here, so AllOnMainThread answers for the log's whole life,
    // including events already taken.
    return std::exchange(lines_, {});
}

bool EventLog::AllOnMainThread() const {
    std::lock_guard lock(mutex_);
    return !offMain_;
}

void EventLog::Add(std::string line) {
    // Events can arrive on the network's worker thread while the test reads the log.
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
    if (std::this_thread::get_id() != main_) offMain_ = true;
}

Platform::Testing::HeadlessOptions AdsTest::Options() {
    Platform::Testing::HeadlessOptions options;
    options.engine.platform = platform;
    options.engine.advertisingIdentifier = [this](const Platform::AdvertisingIdentifierCallback& answer) {
        answer(advertisingId, true, {});
    };
    return options;
}

void AdsTest::SetUp() {
    UiTest::SetUp();
    App<>::ResetStatics();
    factory_.Add<CoroutineTimer, ITimer>();
    RegisterConfig();
}

void AdsTest::RegisterConfig() {
    static int made = 0;
    // Zero means that nothing is registered yet, as on the first call from SetUp.
    if (configRegistration_) Platform::Resources::Unregister(configRegistration_);
    configPath_ = "Tests/AdmobConfig" + std::to_string(++made);
    configRegistration_ = Platform::Resources::Register(configPath_, [this] {
        auto asset = std::make_unique<AdmobConfig>(config);
        asset->SetName("AdmobConfig");
        return asset;
    });
}

void AdsTest::TearDown() {
    // The application ends while its network is still installed. Then the process and the fixture
    // each let go of their share of the network.
    App<>::ResetStatics();
    Platform::Ads::AdNetwork::SetService(nullptr);
    network_.reset();
    Platform::Resources::Unregister(configRegistration_);
    UiTest::TearDown();
}

Platform::Ads::SimulatedAdNetwork& AdsTest::network() {
    if (!network_) {
        network_ = std::make_shared<Platform::Ads::SimulatedAdNetwork>(networkOptions);
        Platform::Ads::AdNetwork::SetService(network_);
    }
    return *network_;
}

void AdsTest::Restart() {
    App<>::ResetStatics();
    Platform::Ads::AdNetwork::SetService(nullptr);
    network_.reset();
    factory_ = TestSupport::ListModuleFactory();
    factory_.Add<CoroutineTimer, ITimer>();
    RegisterConfig();
    events.Take();
}

void AdsTest::AddAdmob() {
    factory_.Add(
        ModuleLink::Create<IAdsManager>(ModuleRegistry::Class<AdmobAdsManager>(), {}, ModuleConfigLink(configPath_)));
}

void AdsTest::Start() {
    network();
    const IPromise<> ready = AdsApp::Create(&boot, logger, factory_, false);
    EXPECT_RESOLVED(ready);
    // Events raised during the start itself come before this and aren't logged. Without an advert
    // module the log stays empty.
    if (auto* ads = AdsApp::Main().GetModule<IAdsManager>()) events.Listen(*ads);
}

void AdsTest::Deliver() {
    // Joined at once, so every handler called by the delivery has finished on return.
    std::thread([this] { network().DeliverAll(); }).join();
}

void AdsTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Deliver();
        Frame();
    }
}

}  // namespace AdsTesting
