#pragma once

// The reward facade's settings, the asset assets/Resources/Configs/KlemborConfig.json: how often interstitials
// follow rewarded adverts, with settings of their own for a list of countries.
//
//     {"$type": "KlemborConfig", "customCountries": ["US"],
//      "customInterstitialsConfig": {"adFrequencyAfterRewardedAdRefused": 2, "adFrequencyAfterRewardedAd": 3},
//      "defaultInterstitialsConfig": {"adFrequencyAfterRewardedAdRefused": 1, "adFrequencyAfterRewardedAd": 1}}

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/json/Json.h"

namespace KlemborSDK {

struct KlemborConfig : Platform::ScriptableObject {
    static constexpr std::string_view Path = "Configs/KlemborConfig";

    struct InterstitialsConfig {
        // An interstitial after every this many refused rewarded adverts; 0 or less: none.
        std::int32_t adFrequencyAfterRewardedAdRefused = 1;
        // An interstitial after every this many rewarded adverts; 0 or less: none.
        std::int32_t adFrequencyAfterRewardedAd = 1;
    };

    // Obsolete, read by nothing: "Frequency of interstitial ads shown after user refused to watch rewarded ad.
    // (Zero to disable ads after rewarded ad refusal)".
    std::int32_t adFrequencyAfterRewardedAdRefused = 0;
    // Obsolete, read by nothing: "Frequency of interstitial ads shown right after rewarded ad. (Zero to disable ads
    // right after rewarded ad)".
    std::int32_t adFrequencyAfterRewardedAd = 0;
    // Countries, as the backend names them in the wallet, that use customInterstitialsConfig.
    std::vector<std::string> customCountries;
    InterstitialsConfig customInterstitialsConfig;
    InterstitialsConfig defaultInterstitialsConfig;
};
BOOST_DESCRIBE_STRUCT(KlemborConfig::InterstitialsConfig, (),
                      (adFrequencyAfterRewardedAdRefused, adFrequencyAfterRewardedAd))
BOOST_DESCRIBE_STRUCT(KlemborConfig, (),
                      (adFrequencyAfterRewardedAdRefused, adFrequencyAfterRewardedAd, customCountries,
                       customInterstitialsConfig, defaultInterstitialsConfig))

}  // namespace KlemborSDK
