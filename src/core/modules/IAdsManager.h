#pragma once

#include <cstdint>
#include <string_view>

#include <boost/describe/enum.hpp>

#include "core/app/IModule.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

// How a rewarded advert ended.
enum class RewardedShowResult : std::int32_t { Success = 0, NotReady = 1, Canceled = 2, Error = 3 };
BOOST_DESCRIBE_ENUM(RewardedShowResult, Success, NotReady, Canceled, Error)

// The module of adverts. The rest of its operations come with its module.
class IAdsManager : public virtual IModule {
public:
    // Shows a loaded rewarded advert of the placement. Success when the reward was earned, Canceled when the player
    // closed it before, NotReady when none is loaded (a load then starts), Error when it failed to show. Resolves on
    // the main thread; never rejects.
    virtual IPromise<RewardedShowResult> ShowRewarded(std::string_view placementId) = 0;
    // The same through the advert-loading window, which retries while no advert is ready: whether the advert was
    // watched to its reward. Never rejects.
    virtual IPromise<bool> ShowRewardedWithLoadingWindow(std::string_view placementId) = 0;
};

}  // namespace OrvaneFramework
