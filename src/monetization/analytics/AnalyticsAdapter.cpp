/*
 * Gives the analytics operations empty bodies, so a call that an adapter does not override returns
 * without effect or error; the parameters are unnamed because nothing reads them.
 */
#include "monetization/analytics/AnalyticsAdapter.h"

namespace OrvaneFramework {

void AnalyticsAdapter::LogEvent(std::string_view, const AnalyticsArgs&) {}
void AnalyticsAdapter::LogPurchase(std::string_view, std::string_view, Platform::Decimal, std::string_view) {}
void AnalyticsAdapter::LogFirstPurchase(std::string_view) {}
void AnalyticsAdapter::LogRewardedVideoStarted(std::string_view) {}
void AnalyticsAdapter::LogFirstAdWatched(std::string_view) {}
void AnalyticsAdapter::LogRewardedVideoSuccess(std::string_view) {}
void AnalyticsAdapter::LogRewardedVideoAttemptToShow(std::string_view) {}
void AnalyticsAdapter::LogInterstitialWatched() {}
void AnalyticsAdapter::LogRewardedVideoError(std::string_view, std::string_view, std::string_view) {}
void AnalyticsAdapter::LogLevelUp(std::int32_t) {}

}  // namespace OrvaneFramework
