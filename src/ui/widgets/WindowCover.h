#pragma once

// A window's backdrop: a click on it hides the nearest window on its object or above it.

#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/EventSystem.h"

namespace OrvaneFramework {

class WindowCover : public Platform::Behaviour, public Platform::IPointerClickHandler {
public:
    WindowCover() = default;
    WindowCover(const WindowCover&) = default;

    void OnPointerClick(Platform::PointerEventData& eventData) override;
};

}  // namespace OrvaneFramework
