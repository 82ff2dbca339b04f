/*
 * Lets a concrete analytics adapter implement just the operations it needs, by overriding the
 * whole set declared here with ones that do nothing.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "core/app/Module.h"
#include "core/modules/IAnalyticsManager.h"

namespace OrvaneFramework {

// The base of the analytics adapters that sit under the hub (AnalyticsHub.h): each operation does nothing unless
// the adapter overrides it.
class AnalyticsAdapter : public BehaviourModule, public virtual IAnalyticsManager {
public:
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
    // Protected, so an adapter exists only as part of a derived class. It has to be declared
    // because the copy constructor below suppresses the implicit default one.
    AnalyticsAdapter() = default;
    // Only BehaviourModule is named: IAnalyticsManager is a virtual base, which the most derived
    // class constructs, so an initialiser for it here would be ignored.
    AnalyticsAdapter(const AnalyticsAdapter& other) : BehaviourModule(other) {}
};

}  // namespace OrvaneFramework
