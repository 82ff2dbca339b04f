#pragma once

// Settings of advert networks that have no manager in this system. Nothing reads them; their assets keep their
// place for a manager of their own.

#include <string>

#include "core/app/ModuleConfig.h"
#include "platform/json/Json.h"

namespace OrvaneFramework {

struct AppLovinMaxConfig : ModuleConfig {
    std::string key;
    bool useBanner = false;
    std::string rewardedId;
    std::string interstitialId;
    std::string bannerId;
    bool showMediationDebugger = true;
    // Seconds.
    float minTimeBetweenLoadingAttempts = 3;
};
BOOST_DESCRIBE_STRUCT(AppLovinMaxConfig, (ModuleConfig),
                      (key, useBanner, rewardedId, interstitialId, bannerId, showMediationDebugger,
                       minTimeBetweenLoadingAttempts))

struct IronSourceConfig : ModuleConfig {
    std::string appKey;
    bool validateIntegration = false;
    bool useBanner = false;
};
BOOST_DESCRIBE_STRUCT(IronSourceConfig, (ModuleConfig), (appKey, validateIntegration, useBanner))

}  // namespace OrvaneFramework
