/*
 * Builds the configured managers one by one through a chain of promises, then answers each call by
 * going through them in list order. CreateManager makes a link's module, Attach forwards its
 * events and adds it to the list, and the chain moves to the next index. Queries and shows read
 * that same list, so during the start they see just the managers attached so far. Readiness is
 * asked anew on each call and never remembered.
 */
#include "monetization/ads/AdsMediator.h"

#include "core/app/IApp.h"
#include "platform/base/Exception.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"

TOWER_ASSET_CLASS(OrvaneFramework::AdsMediatorConfig)

namespace OrvaneFramework {

TOWER_MODULE(AdsMediator, IAdsManager)

AdsMediator::AdsMediator(ModuleConfigLink config) : AdsManagerEvents(std::move(config)) {}

IPromise<> AdsMediator::GetInitPromise() {
    config = GetModuleConfig<AdsMediatorConfig>();
    // The chain below reads the config without checking it, so a missing one has to stop the start
    // here.
    if (!config) throw Platform::InvalidOperationException("AdsMediator has no AdsMediatorConfig");
    auto done = Promise<>::Create();
    CreateManager(0, done);
    return done;
}

void AdsMediator::CreateManager(std::size_t index, Promise<> done) {
    // This also covers an empty list: index 0 is already past the end, and the start resolves with
    // no managers.
    if (index >= config->adManagers.size()) {
        done.Resolve();
        return;
    }
    // A link that fails was logged by the application; the others are still made.
    app()
        ->CreateModule(&config->adManagers[index])
        .Always([this, alive = std::weak_ptr<int>(alive_), index, done](IModule* module) {
            // The callback may come after the mediator is gone, when neither the config nor the
            // list may be touched.
            if (alive.expired()) return;
            // The cast gives null for a null module or one that is not an IAdsManager; such a link
            // adds nothing and the chain goes on. If the second of three links fails, the list
            // holds the first and the third.
            if (auto* manager = dynamic_cast<IAdsManager*>(module)) Attach(*manager);
            CreateManager(index + 1, done);
        });
}

// The manager joins the list last, so its events are already forwarded when the first show can
// reach it.
void AdsMediator::Attach(IAdsManager& manager) {
    manager.BannerShown().AddOnValueChanged([this](const bool& shown) { bannerShown.SetValue(shown); });
    manager.OnRewardedShowStarted().Add([this](const std::string& id) { onRewardedShowStarted(id); });
    manager.OnRewardedAdLoaded().Add([this] { onRewardedAdLoaded(); });
    manager.OnRewardedSuccessfully().Add([this](const std::string& id) { onRewardedSuccessfully(id); });
    manager.OnRewardedClosed().Add([this](const std::string& id) { onRewardedClosed(id); });
    manager.OnRewardedAttemptToShow().Add([this](const std::string& id) { onRewardedAttemptToShow(id); });
    manager.OnRewardedAdRequested().Add([this] { onRewardedAdRequested(); });
    manager.OnRewardedAdLoadingFailed().Add([this] { onRewardedAdLoadingFailed(); });
    manager.OnRewardedError().Add(
        [this](const RewardedAdErrorArgs& args) { onRewardedError(RewardedAdErrorArgs(args)); });
    manager.OnInterstitialWatched().Add([this] { onInterstitialWatched(); });
    managers.push_back(&manager);
}

// List order is the priority: a later manager is used only while all those before it have no
// rewarded advert ready.
IAdsManager* AdsMediator::FirstRewardedReady() const {
    for (IAdsManager* manager : managers) {
        if (manager->IsRewardedReady()) return manager;
    }
    return nullptr;
}

bool AdsMediator::IsRewardedReady() const { return Platform::Application::isEditor() || FirstRewardedReady(); }

bool AdsMediator::IsInterstitialReady() const {
    if (Platform::Application::isEditor()) return true;
    for (IAdsManager* manager : managers) {
        if (manager->IsInterstitialReady()) return true;
    }
    return false;
}

bool AdsMediator::IsBannerEnabled() const {
    for (IAdsManager* manager : managers) {
        if (manager->IsBannerEnabled()) return true;
    }
    return false;
}

void AdsMediator::SetBannerShown(bool shown) {
    // The mediator's own bannerShown is not set here; it changes when the manager's value change
    // comes back through Attach. With no managers the request is dropped.
    if (!managers.empty()) managers.front()->SetBannerShown(shown);
}

IPromise<RewardedShowResult> AdsMediator::ShowRewarded(std::string_view placementId) {
    if (Platform::Application::isEditor()) return Promise<RewardedShowResult>::Resolved(RewardedShowResult::Success);
    if (IAdsManager* ready = FirstRewardedReady()) return ready->ShowRewarded(placementId);
    // Having no advert is an ordinary result here, not a rejection, so callers find it in the
    // resolved value.
    return Promise<RewardedShowResult>::Resolved(RewardedShowResult::NotReady);
}

IPromise<bool> AdsMediator::ShowRewardedWithLoadingWindow(std::string_view placementId) {
    if (Platform::Application::isEditor()) return Promise<bool>::Resolved(true);
    if (IAdsManager* ready = FirstRewardedReady()) return ready->ShowRewardedWithLoadingWindow(placementId);
    // The first manager's loading window waits for an advert.
    if (!managers.empty()) return managers.front()->ShowRewardedWithLoadingWindow(placementId);
    return Promise<bool>::Resolved(false);
}

IPromise<> AdsMediator::ShowInterstitial(std::string_view placementId) {
    if (Platform::Application::isEditor()) return Promise<>::Resolved();
    for (IAdsManager* manager : managers) {
        if (manager->IsInterstitialReady()) return manager->ShowInterstitial(placementId);
    }
    // Unlike ShowRewarded, this promise carries no result value, so the lack of a ready
    // interstitial reaches the caller as a rejection.
    return Promise<>::Rejected(Platform::MakeError<Platform::Exception>(""));
}

}  // namespace OrvaneFramework
