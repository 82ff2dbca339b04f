#pragma once

#include <cstdint>
#include <string>

#include "core/app/ModuleConfig.h"
#include "core/modules/IAdsManager.h"
#include "platform/json/Json.h"

namespace OrvaneFramework {

// The ad units of one platform's build. The app id is the network's, read by its SDK alone.
struct AdmobAdsConfig {
    std::string appId;
    std::string rewardedAdUnitId;
    std::string interstitialUnitId;
    std::string bannerUnitId;
    AdBannerPosition bannerPosition = AdBannerPosition::Top;
};
BOOST_DESCRIBE_STRUCT(AdmobAdsConfig, (), (appId, rewardedAdUnitId, interstitialUnitId, bannerUnitId, bannerPosition))

// The AdMob manager's settings. With useTestAds the network's published sample units serve; a release build turns
// it off and names its own units for each platform.
struct AdmobConfig : ModuleConfig {
    using AdsConfig = AdmobAdsConfig;

    std::int32_t rewardedCacheSize = 3;
    std::int32_t interstitialCacheSize = 3;
    // Seconds of real time.
    float loadDelayAfterLoadingFailure = 5;
    bool useTestAds = true;
    bool showBanner = false;
    AdsConfig androidConfig;
    AdsConfig iOSConfig;
};
BOOST_DESCRIBE_STRUCT(AdmobConfig, (ModuleConfig),
                      (rewardedCacheSize, interstitialCacheSize, loadDelayAfterLoadingFailure, useTestAds, showBanner,
                       androidConfig, iOSConfig))

}  // namespace OrvaneFramework
