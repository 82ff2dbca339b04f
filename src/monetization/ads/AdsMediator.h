#pragma once

// One IAdsManager in front of several: the mediator creates the managers that its configuration lists, one after
// another, and serves each show from the first one, in list order, that has an advert ready. Every event of every
// manager is raised again by the mediator with the same argument, on the thread the manager raised it on; its
// BannerShown follows the value any manager set last. The application answers GetModule<IAdsManager>() with the
// mediator, which it records before the mediator's start creates the managers.
//
// Inside the engine's editor the shows succeed at once without a manager, and the mediator raises no event itself.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/Module.h"
#include "core/app/ModuleRegistry.h"
#include "core/modules/IAdsManager.h"
#include "monetization/ads/AdsMediatorConfig.h"
#include "platform/base/Event.h"
#include "promises/Promise.h"
#include "promises/StatefulEvent.h"

namespace OrvaneFramework {

class AdsMediator : public Module, public virtual IAdsManager {
public:
    using Configurable = AdsMediatorConfig;

    explicit AdsMediator(ModuleConfigLink config = {});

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

    bool IsRewardedReady() const override;
    // To the first manager only.
    void SetBannerShown(bool shown) override;
    IPromise<RewardedShowResult> ShowRewarded(std::string_view placementId) override;
    IPromise<bool> ShowRewardedWithLoadingWindow(std::string_view placementId) override;
    IPromise<> ShowInterstitial(std::string_view placementId) override;
    bool IsInterstitialReady() const override;
    bool IsBannerEnabled() const override;

    // The managers created so far, in configuration order.
    const std::vector<IAdsManager*>& Managers() const { return managers; }

protected:
    IPromise<> GetInitPromise() override;

private:
    // Creates the manager of link `index` and then the next, until the list ends; then resolves `done`.
    void CreateManager(std::size_t index, Promise<> done);
    void Attach(IAdsManager& manager);
    IAdsManager* FirstRewardedReady() const;

    Platform::Event<void(const std::string&)> onRewardedShowStarted;
    Platform::Event<void()> onRewardedAdLoaded;
    Platform::Event<void(const std::string&)> onRewardedSuccessfully;
    Platform::Event<void(const std::string&)> onRewardedClosed;
    Platform::Event<void(const std::string&)> onRewardedAttemptToShow;
    Platform::Event<void()> onRewardedAdRequested;
    Platform::Event<void()> onRewardedAdLoadingFailed;
    Platform::Event<void(const RewardedAdErrorArgs&)> onRewardedError;
    Platform::Event<void()> onInterstitialWatched;

    const AdsMediatorConfig* config = nullptr;
    StatefulEvent<bool> bannerShown{false};
    std::vector<IAdsManager*> managers;
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

}  // namespace OrvaneFramework
