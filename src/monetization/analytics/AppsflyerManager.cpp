/*
 * Translates analytics calls into AppsFlyer events with the service's own event and parameter
 * names. The key is settled and the service started in GetInitPromise; after that each call builds
 * its parameters and sends them straight away, keeping no state between calls.
 */
#include "monetization/analytics/AppsflyerManager.h"

#include <algorithm>
#include <string>

#include "core/app/ModuleRegistry.h"
#include "platform/analytics/AppsFlyer.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DeploymentSettings.h"

namespace OrvaneFramework {

using Platform::Analytics::AppsFlyer;

// A key set on the object wins over the deployment setting; with neither, the key stays empty.
// Init comes before Start because it hands over the key, and the promise is already resolved when
// returned, so the start does not wait for the network.
IPromise<> AppsflyerManager::GetInitPromise() {
    if (devKey.empty()) devKey = Platform::DeploymentSettings::Get(DevKeySetting).value_or("");
    AppsFlyer::Init(devKey, {});
    AppsFlyer::Start();
    Platform::Debug::Log("Appsflyer initialized");
    return Promise<>::Resolved();
}

void AppsflyerManager::LogEvent(std::string_view eventName, const AnalyticsArgs& args) {
    // The switch covers custom events only; purchases, adverts and levels are sent regardless.
    if (!trackCustomEvents) return;
    // The first pair of a key wins.
    Platform::Analytics::Parameters values;
    // For example, the pairs a=1, a=2, b=3 are sent as a=1, b=3, in the order of first appearance.
    for (const auto& arg : args) {
        const bool known = std::ranges::any_of(values, [&](const auto& kept) { return kept.first == arg.first; });
        if (!known) values.emplace_back(arg.first, arg.second);
    }
    AppsFlyer::SendEvent(eventName, std::move(values));
}

// The transaction id is not reported.
void AppsflyerManager::LogPurchase(std::string_view productId, std::string_view currencyCode, Platform::Decimal price,
                                   std::string_view) {
    const std::string amount = price.ToString();
    AppsFlyer::SendEvent("af_purchase", {{"af_content_id", std::string(productId)},
                                         {"af_price", amount},
                                         {"af_currency", std::string(currencyCode)},
                                         {"af_revenue", amount}});
}

// The revenue is a constant, not what the advert earned: 100 views report 1 USD in total.
void AppsflyerManager::LogRewardedVideoSuccess(std::string_view placementId) {
    AppsFlyer::SendEvent(
        "af_ad_view", {{"af_adrev_ad_type", std::string(placementId)}, {"af_currency", "USD"}, {"af_revenue", "0.01"}});
}

void AppsflyerManager::LogInterstitialWatched() {
    AppsFlyer::SendEvent("interstitial_watched", {{"af_currency", "USD"}, {"af_revenue", "0.006"}});
}

void AppsflyerManager::LogLevelUp(std::int32_t level) {
    AppsFlyer::SendEvent("af_level_achieved", {{"af_level", std::to_string(level)}});
}

}  // namespace OrvaneFramework

TOWER_MODULE(OrvaneFramework::AppsflyerManager, OrvaneFramework::IAnalyticsManager)
