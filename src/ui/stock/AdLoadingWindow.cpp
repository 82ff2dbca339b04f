/*
 * Asks for a rewarded advert in a chain of coroutine tries and turns the outcome into the window's
 * boolean result. OnShown starts the first try, each answer goes to OnOutcome, and a failed one
 * either starts the next try or ends the window. A try carries the number of the show it began in,
 * which OnOutcome compares with the current one before it touches any state.
 */
#include "ui/stock/AdLoadingWindow.h"

#include "platform/base/Exception.h"
#include "platform/engine/GameObject.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/stock/StockStyle.h"
#include "ui/widgets/Rotator.h"
#include "ui/windows/WindowTemplate.h"
#include "ui/windows/WindowsManager.h"

namespace OrvaneFramework {

void AdLoadingWindow::OnShown() {
    WindowWithArgsAndResult::OnShown();
    ++show_;
    hiding_ = false;
    attemptsCounter = Arguments().attemptsCount;
    StartTry(0);
}

void AdLoadingWindow::OnStartHiding() {
    hiding_ = true;
    StopCoroutine(try_);
}

void AdLoadingWindow::StartTry(float delay) { try_ = StartCoroutine(Try(delay, show_)); }

Platform::Routine AdLoadingWindow::Try(float delay, std::uint64_t show) {
    // A delay of zero skips the wait, so the first try asks without a pause.
    if (delay > 0) co_await Platform::WaitForSecondsRealtime{delay};
    IAdsManager* ads = Arguments().adsManager;
    if (!ads) throw Platform::NullReferenceException("AdLoadingWindow was shown without an ads manager");
    ads->ShowRewarded(Arguments().placementId)
        .Done([self = Platform::ObjectPtr<AdLoadingWindow>(this), show](RewardedShowResult result) {
            if (self) self->OnOutcome(result, show);
        });
}

void AdLoadingWindow::OnOutcome(RewardedShowResult result, std::uint64_t show) {
    if (show != show_ || Resolved()) return;
    switch (result) {
        case RewardedShowResult::Success:
            Hide();
            Resolve(true);
            return;
        case RewardedShowResult::Canceled:
            Hide();
            Resolve(false);
            return;
        case RewardedShowResult::NotReady:
        case RewardedShowResult::Error: break;
    }
    // With attemptsCount 5 the first five failures leave 4, 3, 2, 1 and 0 and each allows another
    // try; the sixth leaves -1 and ends the window.
    --attemptsCounter;
    if (attemptsCounter >= 0) {
        // Closing settles the result; no more tries then.
        if (!hiding_) StartTry(Arguments().delayBetweenAttempts);
        return;
    }
    Hide();
    if (Manager()) Manager()->Show<PopUpWindow, std::string>("generic_error");
    Resolve(false);
}

namespace {

using namespace StockStyle;
using Platform::RectTransform;

[[maybe_unused]] const auto registered = RegisterWindowTemplate<AdLoadingWindow>([](AdLoadingWindow& window) {
    RectTransform* panel = MakePopUp(window, 620);
    MakeTitle(panel, "#ad_loading");
    // The pivot is the centre, so that the ring turns in place; 75 is half its height, which puts
    // its top edge kGap below the title.
    RectTransform* spinner =
        MakeRect(panel, "Spinner", {0.5f, 1}, {0.5f, 0.5f}, {150, 150}, {0, -(kTitleBottom + kGap + 75)});
    AddSpinner(spinner);
    spinner->gameObject()->AddComponent<Rotator>([](Rotator& rotator) { rotator.speed = -360; });
    window.closeButton = MakeButton(MakeButtonRow(panel), "Cancel", "#cancel", ButtonKind::Secondary);
});

}  // namespace

}  // namespace OrvaneFramework
