#pragma once

// What the simulated network puts on the screen, drawn with the engine's UI controls on root canvases of their own
// above the app's: the full-screen advert and the banner strip. Main thread.

#include <functional>
#include <string>

#include "platform/ads/AdNetwork.h"

namespace Platform {
class GameObject;
}

namespace Platform::Ads::detail {

struct AdvertScreenSpec {
    AdFormat format = AdFormat::Rewarded;
    std::string unitId;
    // Seconds of real time before the reward and the close button.
    float seconds = 5;
    // A rewarded advert watched to its end.
    std::function<void()> onRewardEarned;
    // The player closed it (rewarded adverts may be skipped before their end); the screen goes with it.
    std::function<void()> onClosed;
};

// The advert's scene object, kept across scene loads.
GameObject* OpenAdvertScreen(AdvertScreenSpec spec);

// The strip's scene object, kept across scene loads; a tap anywhere on it calls onTap.
GameObject* OpenBannerStrip(AdPosition position, AdSize size, std::function<void()> onTap);

// Sorting orders of their canvases: above every window of the app, the advert above the banner.
inline constexpr int kBannerSortingOrder = 900;
inline constexpr int kAdvertSortingOrder = 1000;

}  // namespace Platform::Ads::detail
