/*
 * Draws one offer from the entry the row holds and from the status the wall works out for it.
 * Accept and ClaimReward send the entry's config to the wall and, once the answer is in, call
 * Redraw, which binds the same entry again, so nothing here keeps a second copy of the offer's
 * state. The wall is looked up through OfferWall() each time it is needed. Between binds only the
 * timer text changes, driven by the server-time subscription that lives from OnEnable to
 * OnDisable.
 */
#include "rewards/offerwall/OfferView.h"

#include <string>

#include "core/app/App.h"
#include "core/data/Wallet.h"
#include "core/services/INetworkManager.h"
#include "core/services/IServerTime.h"
#include "core/services/IWindowsManager.h"
#include "platform/engine/Application.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/widgets/UIExtentions.h"

namespace KlemborSDK {

using namespace OrvaneFramework;
using Platform::ObjectPtr;

// The wall pointer, its run number and the subscription are left at their defaults, so a copy
// looks the wall up and subscribes for itself. A new editor field has to be added to this list by
// hand, or copies lose it.
OfferView::OfferView(const OfferView& other)
    : ElementFor(other),
      defaultIcon(other.defaultIcon),
      icon(other.icon),
      titleText(other.titleText),
      descriptionText(other.descriptionText),
      rewardText(other.rewardText),
      timerText(other.timerText),
      statusText(other.statusText),
      acceptButton(other.acceptButton),
      claimRewardButton(other.claimRewardButton),
      completedState(other.completedState),
      gameIconButton(other.gameIconButton) {}

std::string_view OfferView::StatusLabel(OfferStatus status) {
    switch (status) {
        case OfferStatus::Available: return "AVAILABLE";
        case OfferStatus::InProgress: return "IN PROGRESS";
        case OfferStatus::Expired: return "EXPIRED";
        case OfferStatus::RewardAvailable: return "COMPLETED";
        case OfferStatus::Completed: return "REWARDED";
        // Falls through to the empty view, which OnSetUp takes as the sign to leave the text
        // alone.
        case OfferStatus::Deleted: break;
    }
    return {};
}

ICustomOfferWall* OfferView::OfferWall() {
    // The pointer is good only for the run it was found in: one cached in run 1 is looked up again
    // in run 2. A lookup that found nothing is also repeated on the next call.
    if (!offerWall || offerWallRun_ != App<>::Run()) {
        IApp* app = App<>::Core();
        offerWall = app ? app->GetModule<ICustomOfferWall>() : nullptr;
        offerWallRun_ = App<>::Run();
    }
    return offerWall;
}

void OfferView::Init() {
    if (acceptButton) acceptButton->Init([this] { return Accept(); });
    if (claimRewardButton) claimRewardButton->Init([this] { return ClaimReward(); });
    if (gameIconButton) gameIconButton->onClick().AddListener(this, &OfferView::OpenStorePage);
}

void OfferView::OnSetUp(const std::shared_ptr<OfferData>& offer) {
    if (!offer) return;
    ICustomOfferWall* wall = OfferWall();
    const Offer& config = offer->config;
    if (icon) {
        IApp* app = App<>::Core();
        INetworkManager* net = app ? app->Net() : nullptr;
        // Without an address or a network manager, an already resolved promise carries the default
        // icon, so both cases go through the same SetUp.
        icon->SetUp(config.iconUrl.empty() || !net ? Promise<Platform::Texture2D*>::Resolved(defaultIcon.get())
                                                   : net->DownloadImage(config.iconUrl));
    }
    const OfferStatus status = wall ? wall->GetStatus(*offer) : OfferStatus::Available;
    if (titleText) titleText->SetText(config.title);
    if (descriptionText) descriptionText->SetText(config.desc);
    if (rewardText) rewardText->SetText(std::to_string(config.reward));
    if (const std::string_view label = StatusLabel(status); statusText && !label.empty()) {
        statusText->SetText(std::string(label));
    }
    // Every control is switched on or off on each bind, so nothing stays from the previous status.
    // At most one of the four is active; an expired or deleted offer shows none.
    if (acceptButton) acceptButton->gameObject()->SetActive(status == OfferStatus::Available);
    if (claimRewardButton) claimRewardButton->gameObject()->SetActive(status == OfferStatus::RewardAvailable);
    if (completedState) completedState->SetActive(status == OfferStatus::Completed);
    if (timerText) timerText->gameObject()->SetActive(status == OfferStatus::InProgress);
    UpdateTimer();
}

void OfferView::UpdateTimer() {
    const std::shared_ptr<OfferData>& offer = Value();
    ICustomOfferWall* wall = OfferWall();
    if (!offer || !timerText || !wall) return;
    const Platform::TimeSpan left = wall->GetTimeLeft(*offer);
    // Both conditions are needed for a text: a limit of 0 hours, or a limit of 24 with no ticks
    // left, clears the timer.
    const bool timed = offer->config.hoursLimit > 0 && left.Ticks() > 0;
    timerText->SetText(timed ? UIExtentions::ToTimerString(left) : std::string());
}

void OfferView::OnEnable() {
    IApp* app = App<>::Core();
    IServerTime* time = app ? app->ServerTime() : nullptr;
    if (!time) return;
    // The handler captures a bare this, so the subscription must not outlast the row's enabled
    // time; OnDisable drops it.
    serverTime_ =
        AppSubscription(*time, time->Now(), ValueHanlder<std::int64_t>([this](const std::int64_t&) { UpdateTimer(); }));
}

void OfferView::OnDisable() { serverTime_.Reset(); }

void OfferView::Redraw() { SetUp(Value()); }

// The promise given to the button resolves after a refusal too, since the failure is handled here.
// The row may be destroyed while the call runs, hence the ObjectPtr tested before each Redraw.
IPromise<> OfferView::Accept() {
    ICustomOfferWall* wall = OfferWall();
    if (!wall || !Value()) return Promise<>::Resolved();
    auto done = Promise<>::Create();
    const ObjectPtr<OfferView> self(this);
    const IPromise<std::shared_ptr<OfferData>> accepted = wall->AcceptOffer(Value()->config);
    accepted.Done([self, done](const std::shared_ptr<OfferData>&) {
        if (self) self->Redraw();
        done.Resolve();
    });
    accepted.Catch([self, done](const std::exception_ptr&) {
        if (self) self->Redraw();
        // Outside the check of self, so the player gets the message even when the row is gone.
        IApp* app = App<>::Core();
        if (IWindowsManager* windows = app ? app->WindowsManager() : nullptr) {
            windows->Show<PopUpWindow, std::string>("generic_error");
        }
        done.Resolve();
    });
    return done;
}

IPromise<> OfferView::ClaimReward() {
    ICustomOfferWall* wall = OfferWall();
    if (!wall || !Value()) return Promise<>::Resolved();
    auto done = Promise<>::Create();
    // Runs for both outcomes and ignores the result, because Redraw reads the new state from the
    // entry itself.
    wall->ClaimOfferReward(Value()->config).Always([self = ObjectPtr<OfferView>(this), done](const auto&) {
        if (self) self->Redraw();
        done.Resolve();
    });
    return done;
}

void OfferView::OpenStorePage() {
    if (Value() && !Value()->config.storeUrl.empty()) Platform::Application::OpenURL(Value()->config.storeUrl);
}

}  // namespace KlemborSDK
