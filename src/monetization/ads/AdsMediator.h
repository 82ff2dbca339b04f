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
#include "monetization/ads/AdsManagerEvents.h"
#include "monetization/ads/AdsMediatorConfig.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

class AdsMediator : public AdsManagerEvents {
public:
    using Configurable = AdsMediatorConfig;

    explicit AdsMediator(ModuleConfigLink config = {});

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

    const AdsMediatorConfig* config = nullptr;
    std::vector<IAdsManager*> managers;
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

}  // namespace OrvaneFramework
