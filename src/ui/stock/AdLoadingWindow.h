#pragma once

// Shows a rewarded advert, trying again while none is ready, and answers whether it was watched to its reward:
//
//     AdLoadingWindow::Args args;
//     args.placementId = "spin";
//     args.adsManager = this;                                  // 2 seconds apart, 5 attempts more by default
//     windows->Show<AdLoadingWindow, AdLoadingWindow::Args, bool>(args).Done([](bool watched) { ... });
//
// The answer never rejects. Once the window is fully shown it asks the ads module at once, then after each
// NotReady or Error answer waits delayBetweenAttempts seconds of real time and asks again, attemptsCount times
// more: at most attemptsCount + 1 tries. Success closes it with true; Canceled (the player left the advert early)
// with false and no message; when every try fails it closes with false and shows "generic_error". Its Cancel
// button and the back key close it with false; the tries end with the window (a try under way is not recalled,
// and what it answers then is ignored), and an answer that belongs to an earlier show is ignored too.

#include <cstdint>
#include <string>

#include "core/modules/IAdsManager.h"
#include "platform/engine/Routine.h"
#include "ui/windows/WindowWithResult.h"

namespace OrvaneFramework {

struct AdLoadingWindowArgs {
    std::string placementId;
    // Seconds of real time.
    float delayBetweenAttempts = 2;
    int attemptsCount = 5;
    IAdsManager* adsManager = nullptr;
};

class AdLoadingWindow : public WindowWithArgsAndResult<AdLoadingWindowArgs, bool> {
public:
    using Args = AdLoadingWindowArgs;

    // Tries left.
    int attemptsCounter = 0;

    AdLoadingWindow() = default;
    AdLoadingWindow(const AdLoadingWindow& other) : WindowWithArgsAndResult(other) {}

protected:
    void OnShown() override;
    void OnStartHiding() override;

private:
    void StartTry(float delay);
    Platform::Routine Try(float delay, std::uint64_t show);
    void OnOutcome(RewardedShowResult result, std::uint64_t show);

    // Counts the shows; a try and its answer belong to the show they started in.
    std::uint64_t show_ = 0;
    bool hiding_ = false;
    Platform::Coroutine try_;
};

}  // namespace OrvaneFramework
