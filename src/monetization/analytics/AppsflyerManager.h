#pragma once

// Attribution events to AppsFlyer: custom events, purchases, rewarded adverts that paid out, interstitials and
// levels. The developer key belongs to the deployment, never to the source: unless the object sets one it is the
// deployment setting TOWER_APPSFLYER_DEV_KEY (platform/engine/DeploymentSettings.h), and it is never logged.

#include <string>

#include "monetization/analytics/AnalyticsAdapter.h"

namespace OrvaneFramework {

class AppsflyerManager : public AnalyticsAdapter {
public:
    static constexpr const char* DevKeySetting = "TOWER_APPSFLYER_DEV_KEY";

    std::string devKey;
    // The store's id of an iOS build; not passed to the service.
    std::string iOSAppId;
    // Whether LogEvent sends anything.
    bool trackCustomEvents = true;

    void LogEvent(std::string_view eventName, const AnalyticsArgs& args) override;
    void LogPurchase(std::string_view productId, std::string_view currencyCode, Platform::Decimal price,
                     std::string_view transactionId) override;
    void LogRewardedVideoSuccess(std::string_view placementId) override;
    void LogInterstitialWatched() override;
    void LogLevelUp(std::int32_t level) override;

protected:
    IPromise<> GetInitPromise() override;
};

}  // namespace OrvaneFramework
