#pragma once

// An IAdsManager for tests of what shows rewarded adverts: every ShowRewarded call is recorded with the placement
// and answered from a script, in order; once the script is used up a call stays pending until the test settles it.
//
//     // in the test's .cpp, once:  TOWER_MODULE(TestSupport::ScriptedAdsManager, OrvaneFramework::IAdsManager)
//     ads.script = {RewardedShowResult::NotReady, RewardedShowResult::Success};    // answered at once
//     ...                                              // a third call stays pending
//     ads.Answer(RewardedShowResult::Canceled);         // settles it
//
// Header only: it needs the core layer, which the support library does not link.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/Module.h"
#include "core/modules/IAdsManager.h"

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
        return OrvaneFramework::Promise<bool>::Resolved(loadingWindowAnswer);
    }

    // Settles the oldest pending call.
    void Answer(Result result) {
        const auto promise = pending.front();
        pending.pop_front();
        promise.Resolve(result);
    }
};

}  // namespace TestSupport
