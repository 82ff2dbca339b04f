#pragma once

// The analytics module: every event goes to the analytics adapters that are module components on the hub's object
// and below it (AppsFlyer, AppMetrica, Facebook, Tenjin), in that order, after one "ANALYTICS ..." line in the engine
// log. The first rewarded advert and the first purchase of an installation are marked once in the stored settings
// ("WatchedAd", "MadePurchase") and reported as such before the event itself.
//
// Once its adapters have started, the hub listens to five events of the ads module: rewarded show started, rewarded
// success, rewarded attempt to show, interstitial watched and rewarded error. Those reach it on the main thread
// whatever thread raised them, and what an adapter throws there is logged, so that the ads module's own work after
// its raise goes on. A direct call lets an adapter's exception through to the caller, skipping the later adapters.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/app/Module.h"
#include "core/modules/IAnalyticsManager.h"

namespace OrvaneFramework {

class AnalyticsHub : public CompositeModule, public virtual IAnalyticsManager {
public:
    static constexpr std::string_view WATCHED_AD = "WatchedAd";
    static constexpr std::string_view MADE_PURCHASE = "MadePurchase";

    AnalyticsHub() = default;
    AnalyticsHub(const AnalyticsHub& other) : CompositeModule(other) {}

    void LogEvent(std::string_view eventName, const AnalyticsArgs& args) override;
    void LogPurchase(std::string_view productId, std::string_view currencyCode, Platform::Decimal price,
                     std::string_view transactionId) override;
    void LogFirstPurchase(std::string_view productId) override;
    void LogRewardedVideoStarted(std::string_view placementId) override;
    void LogFirstAdWatched(std::string_view placementId) override;
    void LogRewardedVideoSuccess(std::string_view placementId) override;
    void LogRewardedVideoAttemptToShow(std::string_view placementId) override;
    void LogInterstitialWatched() override;
    void LogRewardedVideoError(std::string_view placementId, std::string_view errorType,
                               std::string_view errorCode) override;
    void LogLevelUp(std::int32_t level) override;

protected:
    IPromise<> GetInitPromise() override;
    void OnDestroy() override;

private:
    void SubscribeToAds();
    template <class F>
    void Forward(F&& call);

    // What the advert handlers hold.
    std::shared_ptr<AnalyticsHub*> self_ = std::make_shared<AnalyticsHub*>(this);
};

}  // namespace OrvaneFramework
