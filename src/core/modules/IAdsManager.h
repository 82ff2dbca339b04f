#pragma once

// The advert contract: rewarded adverts, interstitials and the banner, with the events that report them. Every
// caller reaches adverts through App::Core()->GetModule<IAdsManager>(). The operations run on the main thread; a
// manager may raise its loading and error events on the ad network's own thread, and subscribers hear them there.

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "core/app/IModule.h"
#include "platform/base/Event.h"
#include "promises/Promise.h"
#include "promises/StatefulEvent.h"

namespace OrvaneFramework {

// How a rewarded advert ended.
enum class RewardedShowResult : std::int32_t { Success = 0, NotReady = 1, Canceled = 2, Error = 3 };
BOOST_DESCRIBE_ENUM(RewardedShowResult, Success, NotReady, Canceled, Error)

// Where the banner sits.
enum class AdBannerPosition : std::int32_t { Top = 0, Bottom = 1 };
BOOST_DESCRIBE_ENUM(AdBannerPosition, Top, Bottom)

// Why a rewarded advert failed.
struct RewardedAdErrorArgs {
    // The placement of the last show the manager started; empty before the first.
    std::string placementId;
    // "failed_to_load" or "failed_showing".
    std::string errorType;
    // The ad network's message.
    std::string errorMessage;
};
BOOST_DESCRIBE_STRUCT(RewardedAdErrorArgs, (), (placementId, errorType, errorMessage))

class IAdsManager : public virtual IModule {
public:
    // The banner's requested visibility.
    virtual IStatefulEvent<bool>& BannerShown() = 0;
    // Raised with the placement when a ready rewarded advert is taken for showing.
    virtual Platform::Event<void(const std::string& placementId)>& OnRewardedShowStarted() = 0;
    virtual Platform::Event<void()>& OnRewardedAdLoaded() = 0;
    // Raised after OnRewardedClosed when the player earned the reward.
    virtual Platform::Event<void(const std::string& placementId)>& OnRewardedSuccessfully() = 0;
    // Raised when a rewarded advert's show is over, after its promise resolved.
    virtual Platform::Event<void(const std::string& placementId)>& OnRewardedClosed() = 0;
    // Raised first by every ShowRewarded.
    virtual Platform::Event<void(const std::string& placementId)>& OnRewardedAttemptToShow() = 0;
    // Raised each time a rewarded advert starts loading.
    virtual Platform::Event<void()>& OnRewardedAdRequested() = 0;
    // Raised when a load failed, after OnRewardedError with "failed_to_load".
    virtual Platform::Event<void()>& OnRewardedAdLoadingFailed() = 0;
    virtual Platform::Event<void(const RewardedAdErrorArgs& args)>& OnRewardedError() = 0;
    // Raised when a shown interstitial was closed, right after its promise resolved.
    virtual Platform::Event<void()>& OnInterstitialWatched() = 0;

    // Whether ShowRewarded would find an advert now.
    virtual bool IsRewardedReady() const = 0;
    // Sets BannerShown and shows or hides the banner.
    virtual void SetBannerShown(bool shown) = 0;
    // Shows a loaded rewarded advert of the placement. Success when the reward was earned, Canceled when the player
    // closed it before, NotReady at once when none is loaded (a load then starts), Error when it failed to show.
    // Resolves on the main thread; never rejects.
    virtual IPromise<RewardedShowResult> ShowRewarded(std::string_view placementId) = 0;
    // The same through the advert-loading window, which retries while no advert is ready: whether the advert was
    // watched to its reward. Never rejects.
    virtual IPromise<bool> ShowRewardedWithLoadingWindow(std::string_view placementId) = 0;
    // Shows an interstitial; resolves once it was closed, rejects when none can be shown.
    virtual IPromise<> ShowInterstitial(std::string_view placementId) = 0;
    // Whether ShowInterstitial would find an advert now.
    virtual bool IsInterstitialReady() const = 0;
    // Whether the configuration allows a banner at all.
    virtual bool IsBannerEnabled() const = 0;
};

}  // namespace OrvaneFramework
