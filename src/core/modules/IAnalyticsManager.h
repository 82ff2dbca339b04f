#pragma once

// The analytics events of the application, sent to every analytics service the installation has. No operation
// reports back or fails on its own account. The advert events may come on the ad network's thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app/IModule.h"
#include "platform/base/Decimal.h"

namespace OrvaneFramework {

// An event's parameters in order: a key and the value's text, none for a null value.
using AnalyticsArgs = std::vector<std::pair<std::string, std::optional<std::string>>>;

class IAnalyticsManager : public virtual IModule {
public:
    virtual void LogEvent(std::string_view eventName, const AnalyticsArgs& args) = 0;
    // A purchase; the first one of an installation is also logged as LogFirstPurchase.
    virtual void LogPurchase(std::string_view productId, std::string_view currencyCode, Platform::Decimal price,
                             std::string_view transactionId) = 0;
    virtual void LogFirstPurchase(std::string_view productId) = 0;
    virtual void LogRewardedVideoStarted(std::string_view placementId) = 0;
    virtual void LogFirstAdWatched(std::string_view placementId) = 0;
    // A rewarded advert that paid out; the first one of an installation is also logged as LogFirstAdWatched.
    virtual void LogRewardedVideoSuccess(std::string_view placementId) = 0;
    virtual void LogRewardedVideoAttemptToShow(std::string_view placementId) = 0;
    virtual void LogInterstitialWatched() = 0;
    // `errorType` is "failed_to_load" or "failed_showing"; `errorCode` the ad network's message.
    virtual void LogRewardedVideoError(std::string_view placementId, std::string_view errorType,
                                       std::string_view errorCode) = 0;
    virtual void LogLevelUp(std::int32_t level) = 0;
};

}  // namespace OrvaneFramework
