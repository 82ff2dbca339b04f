#pragma once

// App-analytics events to AppMetrica: rewarded adverts that paid out and watched interstitials, without parameters.
// Its start is the default one.

#include "monetization/analytics/AnalyticsAdapter.h"

namespace OrvaneFramework {

class AppMetricaManager : public AnalyticsAdapter {
public:
    void LogRewardedVideoSuccess(std::string_view placementId) override;
    void LogInterstitialWatched() override;
};

}  // namespace OrvaneFramework
