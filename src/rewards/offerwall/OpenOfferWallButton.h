#pragma once

// The button that opens an outside offer wall (IOfferWall): once the application's modules are up it shows its
// loading state while the wall has no offer and its ready state while it has one, and a tap on it in the ready
// state opens the wall. Without such a wall (this program has none) it hides its own object.

#include "core/app/AppSubscription.h"
#include "core/modules/IOfferWall.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"

namespace KlemborSDK {

class OpenOfferWallButton : public Platform::Behaviour {
public:
    Platform::ObjectPtr<Platform::GameObject> loadingState;
    Platform::ObjectPtr<Platform::GameObject> readyState;
    Platform::ObjectPtr<Platform::Button> openOfferButton;

    OpenOfferWallButton() = default;
    // Copies the editor data; the copy has no wall yet.
    OpenOfferWallButton(const OpenOfferWallButton& other)
        : Behaviour(other),
          loadingState(other.loadingState),
          readyState(other.readyState),
          openOfferButton(other.openOfferButton) {}

protected:
    void Start() override;

private:
    void OnModulesInitialized();
    void ApplyAvailability(bool available);
    void OnOpenClicked();

    OrvaneFramework::IOfferWall* offerWall = nullptr;
    OrvaneFramework::AppSubscription available_;
};

}  // namespace KlemborSDK
