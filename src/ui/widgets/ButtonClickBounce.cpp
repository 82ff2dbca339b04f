/*
 * Turns pointer events into Click and Release calls, reading the button's state anew at each
 * event. One press can be followed by both an up and an exit; BounceAnimation drops the second
 * Release, so no press state is kept here.
 */
#include "ui/widgets/ButtonClickBounce.h"

#include "platform/engine/GameObject.h"

namespace OrvaneFramework {

void ButtonClickBounce::Awake() {
    button = GetComponent<Platform::Button>();
    bounce = GetComponent<BounceAnimation>();
    if (!bounce) bounce = gameObject()->AddComponent<BounceAnimation>();
}

bool ButtonClickBounce::Ignored() const { return button && !button->interactable(); }

void ButtonClickBounce::OnPointerDown(Platform::PointerEventData&) {
    if (!Ignored() && bounce) bounce->Click();
}

void ButtonClickBounce::OnPointerUp(Platform::PointerEventData&) {
    if (!Ignored() && bounce) bounce->Release();
}

void ButtonClickBounce::OnPointerExit(Platform::PointerEventData&) {
    if (!Ignored() && bounce) bounce->Release();
}

}  // namespace OrvaneFramework
