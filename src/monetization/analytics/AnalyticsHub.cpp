/*
 * Fans analytics calls out to the adapters and feeds in the advert events of the ads module. A
 * direct call and an advert event meet in the same Log method, which writes its log line and then
 * has Forward repeat the call on the adapters one after another. Subscribing waits until the
 * composite's own start has succeeded, so advert events raised before that are not reported. The
 * advert handlers reach the hub only through self_, which OnDestroy clears. Purchases and rewarded
 * successes also look at a stored mark to find out whether they are the first.
 */
#include "monetization/analytics/AnalyticsHub.h"

#include <string>

#include "core/app/IApp.h"
#include "core/app/ModuleRegistry.h"
#include "core/modules/IAdsManager.h"
#include "monetization/analytics/detail/MainThread.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"

namespace OrvaneFramework {

namespace {

void Line(std::string_view text, std::string_view value = {}) {
    std::string line = "ANALYTICS ";
    line += text;
    line += value;
    Platform::Debug::Log(line);
}

}  // namespace

template <class F>
void AnalyticsHub::Forward(F&& call) {
    // The adapters are looked up anew on every call, so no list of them has to be kept in step
    // with the object's components.
    for (IAnalyticsManager* adapter : GetSubmodules<IAnalyticsManager>()) call(*adapter);
}

// The continuation captures self_ rather than this, because the hub may be destroyed before its
// adapters have finished starting; the pointer inside is then null and nothing is subscribed.
IPromise<> AnalyticsHub::GetInitPromise() {
    return CompositeModule::GetInitPromise().Then([self = self_] {
        if (*self) (*self)->SubscribeToAds();
    });
}

// Clears the pointer inside the shared cell, not the hub's own share of it. The advert handlers
// hold copies of that share, so they all see null from here on and do nothing.
void AnalyticsHub::OnDestroy() { *self_ = nullptr; }

void AnalyticsHub::SubscribeToAds() {
    IAdsManager* ads = app()->GetModule<IAdsManager>();
    // Without an ads module the hub still serves direct calls; it just gets no advert events.
    if (!ads) return;
    const auto deliver = [self = self_](auto call) { detail::OnMainThread(self, std::move(call)); };
    ads->OnRewardedShowStarted().Add([deliver](const std::string& placementId) {
        // The id is captured by value, since the event may come from another thread and the inner
        // call then runs after the handler's reference has gone.
        deliver([placementId](AnalyticsHub& hub) { hub.LogRewardedVideoStarted(placementId); });
    });
    ads->OnRewardedSuccessfully().Add([deliver](const std::string& placementId) {
        deliver([placementId](AnalyticsHub& hub) { hub.LogRewardedVideoSuccess(placementId); });
    });
    ads->OnRewardedAttemptToShow().Add([deliver](const std::string& placementId) {
        deliver([placementId](AnalyticsHub& hub) { hub.LogRewardedVideoAttemptToShow(placementId); });
    });
    ads->OnInterstitialWatched().Add([deliver] { deliver([](AnalyticsHub& hub) { hub.LogInterstitialWatched(); }); });
    ads->OnRewardedError().Add([deliver](const RewardedAdErrorArgs& args) {
        deliver([args](AnalyticsHub& hub) {
            hub.LogRewardedVideoError(args.placementId, args.errorType, args.errorMessage);
        });
    });
}

void AnalyticsHub::LogEvent(std::string_view eventName, const AnalyticsArgs& args) {
    Line("EVENT: ", eventName);
    Forward([&](IAnalyticsManager& adapter) { adapter.LogEvent(eventName, args); });
}

void AnalyticsHub::LogPurchase(std::string_view productId, std::string_view currencyCode, Platform::Decimal price,
                               std::string_view transactionId) {
    Line("PURCHASE EVENT: ", productId);
    // Only the presence of the key counts, not its value. The first purchase reaches the adapters
    // as LogFirstPurchase and then LogPurchase, the second one as LogPurchase alone. The mark is
    // written after the first report, so if an adapter throws there, the next purchase is reported
    // as the first again.
    if (!Platform::PlayerPrefs::HasKey(MADE_PURCHASE)) {
        LogFirstPurchase(productId);
        Platform::PlayerPrefs::SetInt(MADE_PURCHASE, 1);
        Platform::PlayerPrefs::Save();
    }
    Forward([&](IAnalyticsManager& adapter) { adapter.LogPurchase(productId, currencyCode, price, transactionId); });
}

void AnalyticsHub::LogFirstPurchase(std::string_view productId) {
    Line("FIRST PURCHASE EVENT: ", productId);
    Forward([&](IAnalyticsManager& adapter) { adapter.LogFirstPurchase(productId); });
}

void AnalyticsHub::LogRewardedVideoStarted(std::string_view placementId) {
    Line("REWARDED STARTED: ", placementId);
    Forward([&](IAnalyticsManager& adapter) { adapter.LogRewardedVideoStarted(placementId); });
}

void AnalyticsHub::LogFirstAdWatched(std::string_view placementId) {
    Line("FIRST REWARDED SUCCESS: ", placementId);
    Forward([&](IAnalyticsManager& adapter) { adapter.LogFirstAdWatched(placementId); });
}

void AnalyticsHub::LogRewardedVideoSuccess(std::string_view placementId) {
    Line("REWARDED SUCCESS: ", placementId);
    // Works like the purchase mark, under its own key. Calling LogFirstAdWatched directly does not
    // set the mark; only this method does.
    if (!Platform::PlayerPrefs::HasKey(WATCHED_AD)) {
        LogFirstAdWatched(placementId);
        Platform::PlayerPrefs::SetInt(WATCHED_AD, 1);
        Platform::PlayerPrefs::Save();
    }
    Forward([&](IAnalyticsManager& adapter) { adapter.LogRewardedVideoSuccess(placementId); });
}

void AnalyticsHub::LogRewardedVideoAttemptToShow(std::string_view placementId) {
    Line("REWARDED ATTEMPT: ", placementId);
    Forward([&](IAnalyticsManager& adapter) { adapter.LogRewardedVideoAttemptToShow(placementId); });
}

void AnalyticsHub::LogInterstitialWatched() {
    Line("INTERSTITIAL WATCHED");
    Forward([](IAnalyticsManager& adapter) { adapter.LogInterstitialWatched(); });
}

void AnalyticsHub::LogRewardedVideoError(std::string_view placementId, std::string_view errorType,
                                         std::string_view errorCode) {
    Line("REWARDED ERROR: ", placementId);
    Forward([&](IAnalyticsManager& adapter) { adapter.LogRewardedVideoError(placementId, errorType, errorCode); });
}

void AnalyticsHub::LogLevelUp(std::int32_t level) {
    // The temporary string lives until the call ends, which is long enough because Line copies the
    // view's text into its own string.
    Line("LEVEL UP: ", std::to_string(level));
    Forward([&](IAnalyticsManager& adapter) { adapter.LogLevelUp(level); });
}

}  // namespace OrvaneFramework

TOWER_MODULE(OrvaneFramework::AnalyticsHub, OrvaneFramework::IAnalyticsManager)
