/*
 * Ties the button's two states to the wall's availability. Start waits for the modules, and
 * OnModulesInitialized then finds the wall, subscribes to its availability and applies the current
 * value.
 */
#include "rewards/offerwall/OpenOfferWallButton.h"

#include "core/app/App.h"

namespace KlemborSDK {

using namespace OrvaneFramework;

void OpenOfferWallButton::Start() {
    if (openOfferButton) openOfferButton->onClick().AddListener(this, &OpenOfferWallButton::OnOpenClicked);
    // The wait can outlast the button, so the callback holds an ObjectPtr and tests it.
    App<>::WaitForState(AppState::ModulesInitialized, [self = Platform::ObjectPtr<OpenOfferWallButton>(this)] {
        if (self) self->OnModulesInitialized();
    });
}

void OpenOfferWallButton::OnModulesInitialized() {
    IApp* app = App<>::Core();
    offerWall = app ? app->GetModule<IOfferWall>() : nullptr;
    if (!offerWall) {
        gameObject()->SetActive(false);
        return;
    }
    available_ = AppSubscription(*offerWall, offerWall->IsOfferAvailable(),
                                 ValueHanlder<bool>([this](const bool& available) { ApplyAvailability(available); }));
    // Draws the value of this moment, without relying on a later change to set the states.
    ApplyAvailability(offerWall->IsOfferAvailable().Value());
}

void OpenOfferWallButton::ApplyAvailability(bool available) {
    if (loadingState) loadingState->SetActive(!available);
    if (readyState) readyState->SetActive(available);
}

void OpenOfferWallButton::OnOpenClicked() {
    // Asks the wall again besides checking the ready state, so a tap acts on the current
    // availability.
    if (offerWall && readyState && readyState->activeSelf() && offerWall->IsOfferAvailable().Value()) offerWall->Show();
}

}  // namespace KlemborSDK
