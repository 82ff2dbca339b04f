#pragma once

// The entry to the reward interface: a tap opens the progress window. Each time it is enabled it hides its own
// object once the application's modules are up, when there is no progress tracker or the partner gate is closed
// (Klembor::IsPembleInstalled); it never shows the object itself. KlemborBootstrap's object carries one.

#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/EventSystem.h"

namespace KlemborSDK {

class OpenProgressTrackerButton : public Platform::Behaviour, public Platform::IPointerClickHandler {
public:
    void OnPointerClick(Platform::PointerEventData& eventData) override;

protected:
    void OnEnable() override;
};

}  // namespace KlemborSDK
