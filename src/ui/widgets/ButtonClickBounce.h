#pragma once

// The press-and-bounce for a UI object: pointer down presses its BounceAnimation (added when the object has none),
// pointer up and exit release it. While the object's button is not interactable the pointer is ignored; an object
// without a button always bounces.

#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventSystem.h"
#include "ui/widgets/BounceAnimation.h"

namespace OrvaneFramework {

class ButtonClickBounce : public Platform::Behaviour,
                          public Platform::IPointerDownHandler,
                          public Platform::IPointerUpHandler,
                          public Platform::IPointerExitHandler {
public:
    ButtonClickBounce() = default;
    ButtonClickBounce(const ButtonClickBounce&) = default;

    void OnPointerDown(Platform::PointerEventData& eventData) override;
    void OnPointerUp(Platform::PointerEventData& eventData) override;
    void OnPointerExit(Platform::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    bool Ignored() const;

    Platform::ObjectPtr<BounceAnimation> bounce;
    Platform::ObjectPtr<Platform::Button> button;
};

}  // namespace OrvaneFramework
