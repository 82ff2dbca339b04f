/*
 * Turns two analytics calls into fixed AppMetrica event names, dropping the advert's placement,
 * and leaves the other calls to AnalyticsAdapter.
 */
#include "monetization/analytics/AppMetricaManager.h"

#include "core/app/ModuleRegistry.h"
#include "platform/analytics/AppMetrica.h"

namespace OrvaneFramework {

void AppMetricaManager::LogRewardedVideoSuccess(std::string_view) {
    Platform::Analytics::AppMetrica::ReportEvent("rewarded_ad_success");
}

void AppMetricaManager::LogInterstitialWatched() {
    Platform::Analytics::AppMetrica::ReportEvent("interstitial_watched");
}

}  // namespace OrvaneFramework

TOWER_MODULE(OrvaneFramework::AppMetricaManager, OrvaneFramework::IAnalyticsManager)
