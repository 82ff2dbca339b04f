/*
 * Keeps a stock of loaded AdMob rewarded and interstitial adverts, shows one of each kind at a
 * time and runs a single banner. SDK reports only push work onto reports_, which the timer's
 * update drains, so their handlers run on the main thread. An advert moves from a load list to a
 * ready queue to the on-screen slot, and its show reports are matched against that slot. A show
 * that has started answers through a promise, settled at least a frame after the report. On a
 * device GetInitPromise must run first, as it sets the timer that retries and answers wait on.
 */
#include "monetization/ads/AdmobAdsManager.h"

#include <utility>

#include "core/app/IApp.h"
#include "core/app/IBoot.h"
#include "core/services/IWindowsManager.h"
#include "platform/base/Enum.h"
#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "ui/stock/AdLoadingWindow.h"

TOWER_ASSET_CLASS(OrvaneFramework::AdmobConfig)

namespace OrvaneFramework {

TOWER_MODULE(AdmobAdsManager, IAdsManager)

namespace {

using Platform::Ads::AdError;
using Platform::Ads::AdNetwork;

// Banners retry after this fixed delay, while the other two kinds take theirs from the config.
constexpr float kBannerRetrySeconds = 3;

std::exception_ptr InterstitialNotReady() { return Platform::MakeError<Platform::Exception>("Interstitial not ready"); }

// An identifier of zeros is what a device answers when the player has turned ad tracking off: it names nobody.
bool NamesADevice(const std::string& advertisingId) {
    // One character other than a zero or a dash is enough; an empty identifier has none and is
    // refused as well.
    return advertisingId.find_first_not_of("0-") != std::string::npos;
}

Platform::Ads::IAdNetwork& Network() { return AdNetwork::Service(); }

// A handler for the SDK's thread: it hands `work` with the report's values to the main thread.
template <class... A, class F>
std::function<void(A...)> OnMainThread(const std::shared_ptr<Platform::Net::CompletionQueue>& queue, F work) {
    // The values are copied before they are queued, because a report's arguments may be references
    // that end with the SDK's call. The handler shares ownership of the queue, so a report
    // arriving after the manager is gone still has somewhere to go.
    return [queue, work = std::move(work)](A... args) {
        queue->Push([work, ... values = std::decay_t<A>(args)] { work(values...); });
    };
}

}  // namespace

// Google's public sample ad units for Android, which serve test adverts.
AdmobConfig::AdsConfig AdmobAdsManager::AndroidTestConfig() {
    return {.appId = "",
            .rewardedAdUnitId = "ca-app-pub-3940256099942544/5224354917",
            .interstitialUnitId = "ca-app-pub-3940256099942544/1033173712",
            .bannerUnitId = "ca-app-pub-3940256099942544/6300978111",
            .bannerPosition = AdBannerPosition::Bottom};
}

AdmobConfig::AdsConfig AdmobAdsManager::IOSTestConfig() {
    return {.appId = "",
            .rewardedAdUnitId = "ca-app-pub-3940256099942544/1712485313",
            .interstitialUnitId = "ca-app-pub-3940256099942544/4411468910",
            .bannerUnitId = "ca-app-pub-3940256099942544/2934735716",
            .bannerPosition = AdBannerPosition::Bottom};
}

AdmobAdsManager::AdmobAdsManager(ModuleConfigLink config) : AdsManagerEvents(std::move(config)) {}

// Queued work holds a plain `this`, so it is dropped before the members go. Work pushed later
// stays unrun, since the drain in GetInitPromise stops once alive_ has expired.
AdmobAdsManager::~AdmobAdsManager() { reports_->Clear(); }

template <class... A, class... V>
void AdmobAdsManager::Raise(const Platform::Event<void(A...)>& event, V&&... args) {
    // A listener that throws is logged here, so the caller's remaining steps, such as a refill or
    // a state change, still happen.
    Guarded([&] { event.Invoke(std::forward<V>(args)...); });
}

template <class F>
void AdmobAdsManager::Guarded(F&& step) {
    try {
        step();
    } catch (...) {
        Platform::Debug::LogException(std::current_exception());
    }
}

template <class F>
void AdmobAdsManager::After(IPromise<> wait, F&& handler) {
    // The handler may capture a plain `this`: it is not called once alive_ has expired. It also
    // runs guarded, so its exceptions end in the log and not in the timer.
    wait.Done([alive = std::weak_ptr<int>(alive_), handler = std::forward<F>(handler)] {
        if (!alive.expired()) Guarded(handler);
    });
}

const AdmobConfig& AdmobAdsManager::Config() const {
    const auto* config = GetModuleConfig<AdmobConfig>();
    if (!config) throw Platform::InvalidOperationException("AdmobAdsManager has no AdmobConfig");
    return *config;
}

// Test units win over the configured ones on both platforms. Every platform other than the iPhone
// player takes the Android set.
AdmobConfig::AdsConfig AdmobAdsManager::Units() const {
    const AdmobConfig& config = Config();
    const bool iOS = Platform::Application::platform() == Platform::RuntimePlatform::IPhonePlayer;
    if (config.useTestAds) return iOS ? IOSTestConfig() : AndroidTestConfig();
    return iOS ? config.iOSConfig : config.androidConfig;
}

// The promise is already resolved on return and does not wait for the network's adapters or the
// first loads. In the editor nothing is set up at all, not even the timer.
IPromise<> AdmobAdsManager::GetInitPromise() {
    if (Platform::Application::isEditor()) return Promise<>::Resolved();
    // Called for its exception: a missing config fails here, before anything is subscribed or
    // loaded.
    Config();
    // Has to precede the first loads, since their failure handlers wait on this timer.
    timer = app()->Timer();
    // The reports reach the manager first in the timer's update, while the manager lives.
    timer->OnUpdate().Add([queue = std::weak_ptr(reports_), alive = std::weak_ptr<int>(alive_)] {
        if (alive.expired()) return;
        if (const auto reports = queue.lock()) reports->Drain();
    });
    Network().Initialize(OnMainThread<>(reports_, [this] { Log("Admob adapters fully initialized"); }));
    LoadRewarded();
    LoadInterstitial();
    // The answer can come after the first rewarded load has been given its user id, so it counts
    // only for loads made from then on.
    Platform::Application::RequestAdvertisingIdentifierAsync(
        [this, alive = std::weak_ptr<int>(alive_)](const std::string& id, bool, const std::string&) {
            if (!alive.expired() && NamesADevice(id)) advId = id;
        });
    return Promise<>::Resolved();
}

// Falls back to the device's own identifier until a usable advertising identifier has arrived, so
// that a load has a user id either way.
std::string AdmobAdsManager::VerificationUserId() const {
    return advId.empty() ? Platform::SystemInfo::deviceUniqueIdentifier() : advId;
}

// --- Rewarded adverts ---

bool AdmobAdsManager::IsRewardedReady() const { return Platform::Application::isEditor() || !readyRewardedAds.empty(); }

void AdmobAdsManager::LoadRewarded() {
    // Only ready adverts count here, not loads under way. With a cache size of 2 and one advert
    // ready, another load starts even if one is still running; OnRewardedLoaded checks the size
    // again when it ends.
    if (static_cast<std::int64_t>(readyRewardedAds.size()) >= Config().rewardedCacheSize) return;
    auto ad = Network().CreateRewardedAd(Units().rewardedAdUnitId);
    loadingRewardedAd = ad;
    // This list keeps the advert alive while it loads. The handlers hold it weakly, because an
    // advert owning a handler that owns the advert would never be freed.
    rewardedLoads.push_back(ad);
    const std::weak_ptr<RewardedAd> weak = ad;
    // Each handler knows its own advert, so that overlapping loads and shows keep apart.
    ad->OnAdLoaded.Add(OnMainThread<>(reports_, [this, weak] {
        if (const auto advert = weak.lock()) OnRewardedLoaded(advert);
    }));
    ad->OnAdFailedToLoad.Add(OnMainThread<const AdError&>(reports_, [this, weak](const AdError& error) {
        if (const auto advert = weak.lock()) OnRewardedFailedToLoad(advert, error.message);
    }));
    ad->OnAdOpening.Add(OnMainThread<>(reports_, [this, weak] {
        // The second test is needed because an expired advert and an empty slot are both null and
        // would compare equal.
        if (weak.lock() == rewardedOnScreen && rewardedOnScreen) Log("Rewarded ad is opening...");
    }));
    ad->OnAdFailedToShow.Add(OnMainThread<const AdError&>(reports_, [this, weak](const AdError& error) {
        if (const auto advert = weak.lock()) OnRewardedFailedToShow(advert, error.message);
    }));
    ad->OnUserEarnedReward.Add(
        OnMainThread<const Platform::Ads::Reward&>(reports_, [this, weak](const Platform::Ads::Reward&) {
            if (const auto advert = weak.lock()) OnRewardedEarned(advert);
        }));
    ad->OnAdClosed.Add(OnMainThread<>(reports_, [this, weak] {
        if (const auto advert = weak.lock()) OnRewardedClosedReport(advert);
    }));
    // Comes after all the handlers are attached, so that even an immediate report finds its
    // listener.
    ad->Load({}, {.userId = VerificationUserId(), .customData = Platform::Application::identifier()});
    Raise(onRewardedAdRequested);
    Log(Platform::Format("Adding rewarded ad to the cache... Current ready ads amount: {0}", readyRewardedAds.size()));
}

void AdmobAdsManager::OnRewardedLoaded(const std::shared_ptr<RewardedAd>& ad) {
    std::erase(rewardedLoads, ad);
    if (loadingRewardedAd == ad) loadingRewardedAd = nullptr;
    // An overlapping load may have filled the cache meanwhile; a surplus advert is not queued and
    // is released with its last owner.
    if (static_cast<std::int64_t>(readyRewardedAds.size()) < Config().rewardedCacheSize) readyRewardedAds.push_back(ad);
    // The load that ended is reported before the refill asks for the next one.
    Raise(onRewardedAdLoaded);
    LoadRewarded();
}

// The retry is booked before anything is reported. A load has no placement of its own, so the
// error carries that of the latest show.
void AdmobAdsManager::OnRewardedFailedToLoad(const std::shared_ptr<RewardedAd>& ad, const std::string& message) {
    After(timer->WaitForUnscaled(Config().loadDelayAfterLoadingFailure), [this] { LoadRewarded(); });
    Log("Admob Ads Manager: Rewarded ad failed to load: " + message);
    std::erase(rewardedLoads, ad);
    if (loadingRewardedAd == ad) loadingRewardedAd = nullptr;
    Raise(onRewardedError, RewardedAdErrorArgs{currentPlacementId, "failed_to_load", message});
    Raise(onRewardedAdLoadingFailed);
}

// Answers at once when no show can start: Success in the editor, NotReady while another show is
// unanswered or when the cache is empty. The last case also starts a load for the next attempt.
// Otherwise the returned promise is settled by Resolve.
IPromise<RewardedShowResult> AdmobAdsManager::ShowRewarded(std::string_view placementId) {
    const std::string placement(placementId);
    Raise(onRewardedAttemptToShow, placement);
    if (Platform::Application::isEditor()) {
        Raise(onRewardedSuccessfully, placement);
        return Promise<RewardedShowResult>::Resolved(RewardedShowResult::Success);
    }
    // One show at a time: a second one would leave the first without an answer.
    if (rewardedShowPromise) return Promise<RewardedShowResult>::Resolved(RewardedShowResult::NotReady);
    if (readyRewardedAds.empty()) {
        LoadRewarded();
        return Promise<RewardedShowResult>::Resolved(RewardedShowResult::NotReady);
    }
    currentPlacementId = placement;
    rewardedShowPromise = Promise<RewardedShowResult>::Create();
    // Numbers this show so that delayed steps can tell whether they are still wanted: an answer
    // booked for show 1 does nothing once show 2 is running.
    const std::uint64_t show = ++rewardedShow;
    // The caller's own handle, as Resolve empties the member.
    const IPromise<RewardedShowResult> result = rewardedShowPromise;
    // Cleared before the advert opens, or the reward of the previous show would count for this
    // one.
    rewardEarned = false;
    Raise(onRewardedShowStarted, placement);

    rewardedOnScreen = readyRewardedAds.front();
    readyRewardedAds.pop_front();
    // An advert can stop being loaded while it waits in the cache. It has already left the queue,
    // and Resolve starts the refill.
    if (!rewardedOnScreen->IsLoaded()) {
        ResolveLater(RewardedShowResult::NotReady, show);
        return result;
    }
    try {
        // Must come before Show: a full-screen advert pauses the app, and the boot is told to pass
        // over that pause.
        if (IBoot* boot = app()->Boot()) boot->IgnoreNextPauseEvent();
        rewardedOnScreen->Show();
        Log(Platform::Format("Admob Ads Manager: Showing rewarded from cache. Remaining ready ads amount: {0}",
                             readyRewardedAds.size()));
    } catch (...) {
        Log("Error while trying to show rewarded ad. " + Platform::Describe(std::current_exception()).message);
        ResolveLater(RewardedShowResult::Error, show);
    }
    // Refills while the advert is on screen, to have the next one ready sooner.
    LoadRewarded();
    return result;
}

void AdmobAdsManager::OnRewardedEarned(const std::shared_ptr<RewardedAd>& ad) {
    if (ad != rewardedOnScreen) return;
    Log("Reward earned...");
    // Only noted here; the caller hears of it when the show is resolved.
    rewardEarned = true;
}

void AdmobAdsManager::OnRewardedFailedToShow(const std::shared_ptr<RewardedAd>& ad, const std::string& message) {
    if (ad != rewardedOnScreen) return;
    Log("Rewarded ad failed to show! " + message);
    // The answer is booked for the next frame, so listeners to the error below run before the
    // promise settles.
    ResolveLater(RewardedShowResult::Error, rewardedShow);
    Raise(onRewardedError, RewardedAdErrorArgs{currentPlacementId, "failed_showing", message});
}

void AdmobAdsManager::OnRewardedClosedReport(const std::shared_ptr<RewardedAd>& ad) {
    if (ad != rewardedOnScreen) {
        Log("Reward ad closed, but promise is null!");
        return;
    }
    Log(Platform::Format("Reward ad closed. Reward earned: {0}", Platform::ToString(rewardEarned)));
    // Gives a reward reported after the close time to arrive. A close in frame 10 is judged in
    // frame 11 and resolved in frame 12, and Resolve reads rewardEarned once more, so a reward
    // noted in between turns Canceled into Success.
    After(timer->WaitForNextFrame(), [this, show = rewardedShow] {
        if (!rewardedShowPromise || show != rewardedShow) {
            Log("Reward ad closed, but promise is null!");
            return;
        }
        ResolveLater(rewardEarned ? RewardedShowResult::Success : RewardedShowResult::Canceled, show);
    });
}

void AdmobAdsManager::ResolveLater(RewardedShowResult result, std::uint64_t show) {
    After(timer->WaitForNextFrame(), [this, result, show] { Resolve(result, show); });
}

void AdmobAdsManager::Resolve(RewardedShowResult result, std::uint64_t show) {
    // The first answer for a show wins. Later ones find the promise gone or a newer show number.
    if (!rewardedShowPromise || show != rewardedShow) return;
    // The promise and the slot are emptied before the caller is answered, so that its handler can
    // start another show right away.
    const Promise<RewardedShowResult> promise = std::exchange(rewardedShowPromise, {});
    rewardedOnScreen = nullptr;
    // Flag and placement are copied for the same reason: a show started from the promise's handler
    // overwrites both members. An earned reward outranks the result passed in, so Error with a
    // reward still answers Success.
    const bool earned = rewardEarned;
    const RewardedShowResult answer = earned ? RewardedShowResult::Success : result;
    const std::string placement = currentPlacementId;
    Log(Platform::Format("Rewarded ad resolved. Reward earned: {0}", Platform::EnumName(answer)));
    Guarded([&] { promise.Resolve(answer); });
    Raise(onRewardedClosed, placement);
    Guarded([this] { LoadRewarded(); });
    if (earned) Raise(onRewardedSuccessfully, placement);
}

// The loading window, where there is one, takes over and gets this manager to work with. Without
// it the advert is shown directly, and each result other than Success becomes false.
IPromise<bool> AdmobAdsManager::ShowRewardedWithLoadingWindow(std::string_view placementId) {
    auto* windows = app()->GetModule<IWindowsManager>();
    if (windows && windows->GetWindow<AdLoadingWindow>()) {
        AdLoadingWindow::Args args;
        args.placementId = std::string(placementId);
        args.adsManager = this;
        return windows->Show<AdLoadingWindow, AdLoadingWindow::Args, bool>(args);
    }
    Platform::Debug::Log("Cannot show rewarded with loading window. IWindowsManager or AdLoadingWindow not found");
    auto watched = Promise<bool>::Create();
    ShowRewarded(placementId).Done([watched](RewardedShowResult result) {
        watched.Resolve(result == RewardedShowResult::Success);
    });
    return watched;
}

// --- Interstitials ---

bool AdmobAdsManager::IsInterstitialReady() const { return !loadedInterstitialAds.empty(); }

// Works like LoadRewarded, with weak handlers and a list that owns the advert while it loads. A
// finished load does not ask for another here; further loads follow from shows, closes and
// failures.
void AdmobAdsManager::LoadInterstitial() {
    if (static_cast<std::int64_t>(loadedInterstitialAds.size()) >= Config().interstitialCacheSize) return;
    auto ad = Network().CreateInterstitialAd(Units().interstitialUnitId);
    loadingInterstitialAd = ad;
    interstitialLoads.push_back(ad);
    const std::weak_ptr<InterstitialAd> weak = ad;
    ad->OnAdLoaded.Add(OnMainThread<>(reports_, [this, weak] {
        if (const auto advert = weak.lock()) OnInterstitialLoaded(advert);
    }));
    ad->OnAdFailedToLoad.Add(OnMainThread<const AdError&>(reports_, [this, weak](const AdError& error) {
        if (const auto advert = weak.lock()) OnInterstitialFailedToLoad(advert, error.message);
    }));
    ad->OnAdFailedToShow.Add(OnMainThread<const AdError&>(reports_, [this, weak](const AdError& error) {
        if (const auto advert = weak.lock()) OnInterstitialFailedToShow(advert, error.message);
    }));
    ad->OnAdClosed.Add(OnMainThread<>(reports_, [this, weak] {
        if (const auto advert = weak.lock()) OnInterstitialClosedReport(advert);
    }));
    ad->Load({});
    Log(Platform::Format("Admob Ads Manager: Adding interstitial ad to the cache... Current cache size: {0}",
                         loadedInterstitialAds.size()));
}

void AdmobAdsManager::OnInterstitialLoaded(const std::shared_ptr<InterstitialAd>& ad) {
    std::erase(interstitialLoads, ad);
    if (loadingInterstitialAd == ad) loadingInterstitialAd = nullptr;
    // Checked again because overlapping loads may have filled the cache.
    if (static_cast<std::int64_t>(loadedInterstitialAds.size()) < Config().interstitialCacheSize) {
        loadedInterstitialAds.push_back(ad);
    }
    Log(Platform::Format("Admob Ads Manager: Loaded interstitial. Cache size: {0}", loadedInterstitialAds.size()));
}

void AdmobAdsManager::OnInterstitialFailedToLoad(const std::shared_ptr<InterstitialAd>& ad,
                                                 const std::string& message) {
    // Its slot keeps it: the next load replaces it there.
    std::erase(interstitialLoads, ad);
    Log("Admob Ads Manager: Failed to load interstitial ad: " + message);
    After(timer->WaitForUnscaled(Config().loadDelayAfterLoadingFailure), [this] { LoadInterstitial(); });
}

// The placement is ignored. With nothing loaded, or another interstitial unanswered, the promise
// is rejected at once.
IPromise<> AdmobAdsManager::ShowInterstitial(std::string_view) {
    if (loadedInterstitialAds.empty() || interstitialPromise) return Promise<>::Rejected(InterstitialNotReady());
    try {
        if (IBoot* boot = app()->Boot()) boot->IgnoreNextPauseEvent();
        const auto ad = loadedInterstitialAds.front();
        loadedInterstitialAds.pop_front();
        if (!ad->IsLoaded()) {
            Platform::Debug::Log("interstitial not yet loaded!");
            LoadInterstitial();
            return Promise<>::Rejected(InterstitialNotReady());
        }
        // Shown before the slot and the promise are set: if Show throws, neither is left behind to
        // block later shows. Its reports cannot overtake the lines below, as they wait in the
        // queue for the next drain.
        ad->Show();
        interstitialOnScreen = ad;
        interstitialPromise = Promise<>::Create();
        const IPromise<> result = interstitialPromise;
        LoadInterstitial();
        return result;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        Platform::Debug::LogException(error);
        Guarded([this] { LoadInterstitial(); });
        return Promise<>::Rejected(error);
    }
}

// Both tests of the slot matter. The first drops reports of other adverts; the second, a frame
// later, drops this one if a failure to show has settled it meanwhile.
void AdmobAdsManager::OnInterstitialClosedReport(const std::shared_ptr<InterstitialAd>& ad) {
    if (ad != interstitialOnScreen) return;
    After(timer->WaitForNextFrame(), [this, ad] {
        if (ad != interstitialOnScreen) return;
        // Promise and slot are cleared first, so a handler of the promise can show the next
        // interstitial.
        const Promise<> promise = std::exchange(interstitialPromise, {});
        interstitialOnScreen = nullptr;
        Guarded([&] { promise.Resolve(); });
        Raise(onInterstitialWatched);
        LoadInterstitial();
    });
}

// Settles the show like a close, but rejects the promise and does not raise onInterstitialWatched.
void AdmobAdsManager::OnInterstitialFailedToShow(const std::shared_ptr<InterstitialAd>& ad,
                                                 const std::string& message) {
    if (ad != interstitialOnScreen) return;
    Log("Admob Ads Manager: Interstitial failed to show: " + message);
    // Its callers go on once it has settled, so it settles as a failure.
    After(timer->WaitForNextFrame(), [this, ad, message] {
        if (ad != interstitialOnScreen) return;
        const Promise<> promise = std::exchange(interstitialPromise, {});
        interstitialOnScreen = nullptr;
        Guarded([&] { promise.Reject(Platform::MakeError<Platform::Exception>(message)); });
        LoadInterstitial();
    });
}

// --- The banner ---

bool AdmobAdsManager::IsBannerEnabled() const { return Config().showBanner; }

void AdmobAdsManager::SetBannerShown(bool shown) {
    // Stored before a banner is made, because OnBannerLoaded and OnBannerFailedToLoad go by this
    // value. Hiding keeps the view, so the next show needs no new load.
    bannerShown.SetValue(shown);
    if (shown) {
        if (banner) {
            banner->Show();
        } else {
            CreateBanner();
        }
    } else if (banner) {
        banner->Hide();
    }
}

void AdmobAdsManager::CreateBanner() {
    if (!Config().showBanner) return;
    // Reports of the replaced view that are still queued are ignored, since the handlers compare
    // their view with `banner`.
    if (banner) banner->Destroy();
    const AdmobConfig::AdsConfig units = Units();
    const auto position = units.bannerPosition == AdBannerPosition::Top ? Platform::Ads::AdPosition::Top
                                                                        : Platform::Ads::AdPosition::Bottom;
    banner = Network().CreateBannerView(units.bannerUnitId, Platform::Ads::AdSize::SmartBanner, position);
    const std::weak_ptr<BannerView> weak = banner;
    banner->OnAdLoaded.Add(OnMainThread<>(reports_, [this, weak] {
        if (const auto view = weak.lock()) OnBannerLoaded(view);
    }));
    banner->OnAdFailedToLoad.Add(OnMainThread<const AdError&>(reports_, [this, weak](const AdError&) {
        if (const auto view = weak.lock()) OnBannerFailedToLoad(view);
    }));
    banner->OnAdOpening.Add(OnMainThread<>(reports_, [this, weak] {
        if (const auto view = weak.lock()) OnBannerOpening(view);
    }));
    banner->LoadAd({});
    Raise(onBannerStateChanged);
}

void AdmobAdsManager::OnBannerLoaded(const std::shared_ptr<BannerView>& view) {
    // The network shows a banner as it loads; one the game hid meanwhile stays hidden.
    if (view == banner && !bannerShown.Value()) view->Hide();
}

void AdmobAdsManager::OnBannerFailedToLoad(const std::shared_ptr<BannerView>& view) {
    After(timer->WaitForUnscaled(kBannerRetrySeconds), [this, failed = std::weak_ptr(view)] {
        // During the wait another banner may have taken its place, which must stay. The null test
        // is separate because an expired view and an empty `banner` compare equal.
        if (failed.lock() != banner || !banner) return;
        if (bannerShown.Value()) {
            CreateBanner();
        } else {
            // Hidden: the next show makes a new one.
            banner->Destroy();
            banner = nullptr;
        }
    });
}

void AdmobAdsManager::OnBannerOpening(const std::shared_ptr<BannerView>& view) {
    if (view != banner) return;
    Raise(onBannerStateChanged);
    // Shows the view again if the game wants it shown; a hidden banner is left alone.
    if (bannerShown.Value()) SetBannerShown(true);
}

}  // namespace OrvaneFramework
