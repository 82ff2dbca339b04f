#pragma once

// An IAdsManager for tests of what shows rewarded adverts: every ShowRewarded call is recorded with the placement
// and answered from a script, in order; once the script is used up a call stays pending until the test settles it.
//
//     // in the test's .cpp, once:  TOWER_MODULE(TestSupport::ScriptedAdsManager, OrvaneFramework::IAdsManager)
//     ads.script = {RewardedShowResult::NotReady, RewardedShowResult::Success};    // answered at once
//     ...                                              // a third call stays pending
//     ads.Answer(RewardedShowResult::Canceled);         // settles it
//
// The events are there for the test to raise; the fake raises none itself.
// Header only: it needs the core layer, which the support library does not link.

#include <deque>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/Module.h"
#include "core/modules/IAdsManager.h"
#include "platform/base/Event.h"
#include "promises/StatefulEvent.h"

namespace TestSupport {

class ScriptedAdsManager : public OrvaneFramework::Module, public virtual OrvaneFramework::IAdsManager {
public:
    using Result = OrvaneFramework::RewardedShowResult;

    // The answers of the next ShowRewarded calls, taken from the front.
    std::deque<Result> script;
    // The placement of every ShowRewarded call, in order.
    std::vector<std::string> calls;
    // The calls made while the script was empty, oldest first, until the test settles them.
    std::deque<OrvaneFramework::Promise<Result>> pending;
    // The placement of every ShowRewardedWithLoadingWindow call, and its answer.
    std::vector<std::string> loadingWindowCalls;
    bool loadingWindowAnswer = true;
    // When set, ShowRewardedWithLoadingWindow is rejected with it instead.
    std::exception_ptr loadingWindowError;
    // The placement of every ShowInterstitial call.
    std::vector<std::string> interstitialCalls;
    // The answers of the next ShowInterstitial calls, taken from the front: an error rejects, null resolves. Once
    // it is used up every interstitial counts as watched at once.
    std::deque<std::exception_ptr> interstitialScript;
    // With holdInterstitials every ShowInterstitial stays pending, oldest first, until the test settles it.
    bool holdInterstitials = false;
    std::deque<OrvaneFramework::Promise<>> pendingInterstitials;
    OrvaneFramework::StatefulEvent<bool> bannerShown{false};
    Platform::Event<void(const std::string&)> rewardedShowStarted;
    Platform::Event<void()> rewardedAdLoaded;
    Platform::Event<void(const std::string&)> rewardedSuccessfully;
    Platform::Event<void(const std::string&)> rewardedClosed;
    Platform::Event<void(const std::string&)> rewardedAttemptToShow;
    Platform::Event<void()> rewardedAdRequested;
    Platform::Event<void()> rewardedAdLoadingFailed;
    Platform::Event<void(const OrvaneFramework::RewardedAdErrorArgs&)> rewardedError;
    Platform::Event<void()> interstitialWatched;

    OrvaneFramework::IPromise<Result> ShowRewarded(std::string_view placementId) override {
        calls.emplace_back(placementId);
        if (!script.empty()) {
            const Result answer = script.front();
            script.pop_front();
            return OrvaneFramework::Promise<Result>::Resolved(answer);
        }
        auto promise = OrvaneFramework::Promise<Result>::Create();
        pending.push_back(promise);
        return promise;
    }
    OrvaneFramework::IPromise<bool> ShowRewardedWithLoadingWindow(std::string_view placementId) override {
        loadingWindowCalls.emplace_back(placementId);
        if (loadingWindowError) return OrvaneFramework::Promise<bool>::Rejected(loadingWindowError);
        return OrvaneFramework::Promise<bool>::Resolved(loadingWindowAnswer);
    }

    OrvaneFramework::IStatefulEvent<bool>& BannerShown() override { return bannerShown; }
    Platform::Event<void(const std::string&)>& OnRewardedShowStarted() override { return rewardedShowStarted; }
    Platform::Event<void()>& OnRewardedAdLoaded() override { return rewardedAdLoaded; }
    Platform::Event<void(const std::string&)>& OnRewardedSuccessfully() override { return rewardedSuccessfully; }
    Platform::Event<void(const std::string&)>& OnRewardedClosed() override { return rewardedClosed; }
    Platform::Event<void(const std::string&)>& OnRewardedAttemptToShow() override { return rewardedAttemptToShow; }
    Platform::Event<void()>& OnRewardedAdRequested() override { return rewardedAdRequested; }
    Platform::Event<void()>& OnRewardedAdLoadingFailed() override { return rewardedAdLoadingFailed; }
    Platform::Event<void(const OrvaneFramework::RewardedAdErrorArgs&)>& OnRewardedError() override {
        return rewardedError;
    }
    Platform::Event<void()>& OnInterstitialWatched() override { return interstitialWatched; }
    bool IsRewardedReady() const override { return !script.empty(); }
    void SetBannerShown(bool shown) override { bannerShown.SetValue(shown); }
    OrvaneFramework::IPromise<> ShowInterstitial(std::string_view placementId) override {
        interstitialCalls.emplace_back(placementId);
        if (holdInterstitials) return pendingInterstitials.emplace_back(OrvaneFramework::Promise<>::Create());
        if (interstitialScript.empty()) return OrvaneFramework::Promise<>::Resolved();
        const std::exception_ptr error = interstitialScript.front();
        interstitialScript.pop_front();
        return error ? OrvaneFramework::Promise<>::Rejected(error) : OrvaneFramework::Promise<>::Resolved();
    }
    bool IsInterstitialReady() const override { return true; }
    bool IsBannerEnabled() const override { return false; }

    // Settles the oldest pending call.
    void Answer(Result result) {
        const auto promise = pending.front();
        pending.pop_front();
        promise.Resolve(result);
    }
};

}  // namespace TestSupport
