/*
 * Stores the event objects behind the event accessors of IAdsManager, so that a concrete manager
 * adds only its loading and showing. Callers subscribe through the public accessors, which hand
 * out references to the protected members, and the derived manager raises those same members
 * directly. Nothing in this base raises an event or changes the banner value itself.
 */
#pragma once

#include <string>

#include "core/app/Module.h"
#include "core/modules/IAdsManager.h"
#include "platform/base/Event.h"
#include "promises/StatefulEvent.h"

namespace OrvaneFramework {

// What every advert manager keeps for its callers: the banner's requested visibility and the nine events, which the
// manager raises.
class AdsManagerEvents : public Module, public virtual IAdsManager {
public:
    // The reference points into the manager, so it must not be used after the manager is
    // destroyed.
    IStatefulEvent<bool>& BannerShown() override { return bannerShown; }
    Platform::Event<void(const std::string&)>& OnRewardedShowStarted() override { return onRewardedShowStarted; }
    Platform::Event<void()>& OnRewardedAdLoaded() override { return onRewardedAdLoaded; }
    Platform::Event<void(const std::string&)>& OnRewardedSuccessfully() override { return onRewardedSuccessfully; }
    Platform::Event<void(const std::string&)>& OnRewardedClosed() override { return onRewardedClosed; }
    Platform::Event<void(const std::string&)>& OnRewardedAttemptToShow() override { return onRewardedAttemptToShow; }
    Platform::Event<void()>& OnRewardedAdRequested() override { return onRewardedAdRequested; }
    Platform::Event<void()>& OnRewardedAdLoadingFailed() override { return onRewardedAdLoadingFailed; }
    Platform::Event<void(const RewardedAdErrorArgs&)>& OnRewardedError() override { return onRewardedError; }
    Platform::Event<void()>& OnInterstitialWatched() override { return onInterstitialWatched; }

protected:
    using Module::Module;

    // Unlike the plain events below, this one holds a value; it reads false until a derived
    // manager sets it.
    StatefulEvent<bool> bannerShown{false};
    Platform::Event<void(const std::string&)> onRewardedShowStarted;
    Platform::Event<void()> onRewardedAdLoaded;
    Platform::Event<void(const std::string&)> onRewardedSuccessfully;
    Platform::Event<void(const std::string&)> onRewardedClosed;
    Platform::Event<void(const std::string&)> onRewardedAttemptToShow;
    Platform::Event<void()> onRewardedAdRequested;
    Platform::Event<void()> onRewardedAdLoadingFailed;
    Platform::Event<void(const RewardedAdErrorArgs&)> onRewardedError;
    Platform::Event<void()> onInterstitialWatched;
};

}  // namespace OrvaneFramework
