#pragma once

// The advert manager over the AdMob network's SDK (platform/ads): small caches of loaded rewarded adverts and
// interstitials, refilled after every load and show and, after a delay, after every failed load; one
// RewardedShowResult per rewarded show; the ad-loading window around a rewarded show; an optional banner.
//
// Threads: the SDK reports on its own thread. Every report is moved to the main thread first (the timer's
// per-frame update takes them in the order they came), and only there does it touch the caches, the loading
// slots, the show in progress or the reward flag; so every event of this manager is raised on the main thread.
//
// Each load follows its own advert: a finished load caches the advert that loaded (while the cache is below its
// size; otherwise it is dropped), and a report of an advert that is no longer in a slot or on the screen changes
// nothing of the ones that are, so a late close or reward of an earlier advert never settles or pays the current
// show. A rewarded show asked for while one is under way answers NotReady at once; an interstitial, "Interstitial not
// ready".

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/Module.h"
#include "core/app/ModuleRegistry.h"
#include "core/modules/IAdsManager.h"
#include "core/services/ITimer.h"
#include "monetization/ads/AdmobConfig.h"
#include "monetization/ads/AdsManagerEvents.h"
#include "platform/ads/AdNetwork.h"
#include "platform/base/Event.h"
#include "platform/net/CompletionQueue.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

class AdmobAdsManager : public AdsManagerEvents {
public:
    using Configurable = AdmobConfig;
    using DependsOnModules = ModuleList<ITimer>;

    // The network's published sample units.
    static AdmobConfig::AdsConfig AndroidTestConfig();
    static AdmobConfig::AdsConfig IOSTestConfig();

    explicit AdmobAdsManager(ModuleConfigLink config = {});
    ~AdmobAdsManager() override;

    // Raised when a banner is made and when the player opens it.
    Platform::Event<void()>& OnBannerStateChanged() { return onBannerStateChanged; }

    bool IsRewardedReady() const override;
    void SetBannerShown(bool shown) override;
    IPromise<RewardedShowResult> ShowRewarded(std::string_view placementId) override;
    IPromise<bool> ShowRewardedWithLoadingWindow(std::string_view placementId) override;
    IPromise<> ShowInterstitial(std::string_view placementId) override;
    bool IsInterstitialReady() const override;
    bool IsBannerEnabled() const override;

    // What the tests look at.
    std::size_t ReadyRewardedAds() const { return readyRewardedAds.size(); }
    std::size_t LoadedInterstitialAds() const { return loadedInterstitialAds.size(); }

protected:
    IPromise<> GetInitPromise() override;

private:
    using RewardedAd = Platform::Ads::RewardedAd;
    using InterstitialAd = Platform::Ads::InterstitialAd;
    using BannerView = Platform::Ads::BannerView;

    const AdmobConfig& Config() const;
    // The units of the platform the app runs on.
    AdmobConfig::AdsConfig Units() const;
    // Hands an SDK report to the main thread.
    void Post(std::function<void()> report);

    void LoadRewarded();
    void OnRewardedLoaded(const std::shared_ptr<RewardedAd>& ad);
    void OnRewardedFailedToLoad(const std::shared_ptr<RewardedAd>& ad, const std::string& message);
    void OnRewardedEarned(const std::shared_ptr<RewardedAd>& ad);
    void OnRewardedFailedToShow(const std::shared_ptr<RewardedAd>& ad, const std::string& message);
    void OnRewardedClosedReport(const std::shared_ptr<RewardedAd>& ad);
    // In the next frame: settles the show in progress, if it is still the show `show`.
    void ResolveLater(RewardedShowResult result, std::uint64_t show);
    void Resolve(RewardedShowResult result, std::uint64_t show);

    void LoadInterstitial();
    void OnInterstitialLoaded(const std::shared_ptr<InterstitialAd>& ad);
    void OnInterstitialFailedToLoad(const std::shared_ptr<InterstitialAd>& ad, const std::string& message);
    void OnInterstitialClosedReport(const std::shared_ptr<InterstitialAd>& ad);
    void OnInterstitialFailedToShow(const std::shared_ptr<InterstitialAd>& ad, const std::string& message);

    void CreateBanner();
    void OnBannerLoaded(const std::shared_ptr<BannerView>& view);
    void OnBannerFailedToLoad(const std::shared_ptr<BannerView>& view);
    void OnBannerOpening(const std::shared_ptr<BannerView>& view);

    // The user id of the server-side verification: the advertising id once known, else the device's.
    std::string VerificationUserId() const;
    // A subscriber's exception is logged and the manager's own work goes on.
    template <class... A, class... V>
    static void Raise(const Platform::Event<void(A...)>& event, V&&... args);
    template <class F>
    static void Guarded(F&& step);
    // A timer wait whose handler runs only while the manager lives.
    template <class F>
    void After(IPromise<> wait, F&& handler);

    Platform::Event<void()> onBannerStateChanged;

    std::deque<std::shared_ptr<RewardedAd>> readyRewardedAds;
    // The load started last.
    std::shared_ptr<RewardedAd> loadingRewardedAd;
    std::shared_ptr<InterstitialAd> loadingInterstitialAd;
    std::deque<std::shared_ptr<InterstitialAd>> loadedInterstitialAds;
    // Every advert whose load has not ended, the slots' included: an advert is only as alive as its handle.
    std::vector<std::shared_ptr<RewardedAd>> rewardedLoads;
    std::vector<std::shared_ptr<InterstitialAd>> interstitialLoads;

    // The rewarded show in progress: its promise, its advert and its number.
    Promise<RewardedShowResult> rewardedShowPromise;
    std::shared_ptr<RewardedAd> rewardedOnScreen;
    std::uint64_t rewardedShow = 0;
    Promise<> interstitialPromise;
    std::shared_ptr<InterstitialAd> interstitialOnScreen;
    std::string currentPlacementId;
    bool rewardEarned = false;

    std::shared_ptr<BannerView> banner;
    std::string advId;

    ITimer* timer = nullptr;
    // The SDK's reports on their way to the main thread.
    std::shared_ptr<Platform::Net::CompletionQueue> reports_ = std::make_shared<Platform::Net::CompletionQueue>();
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

}  // namespace OrvaneFramework
