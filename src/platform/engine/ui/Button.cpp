/*
 * Raises the click event for a pointer click, unless the button is inactive, disabled or not
 * interactable.
 */
#include "platform/engine/ui/Button.h"

namespace Platform {

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Invoke();
}

}  // namespace Platform
