/*
 * Keeps a control's interaction flags in step with the events it receives and turns them into one
 * state that colours the target graphic. The handlers store a flag and call UpdateTint, which asks
 * currentSelectionState for the state and TintOf for its colour. The combined state is derived
 * afresh at each call rather than stored. A press also moves the event system's selection to this
 * object.
 */
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace Platform {

namespace {

Color TintOf(Selectable::SelectionState state) {
    switch (state) {
        case Selectable::SelectionState::Highlighted:
        case Selectable::SelectionState::Selected: return {0.9607843f, 0.9607843f, 0.9607843f, 1};
        case Selectable::SelectionState::Pressed: return {0.7843137f, 0.7843137f, 0.7843137f, 1};
        case Selectable::SelectionState::Disabled: return {0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
        case Selectable::SelectionState::Normal: break;
    }
    return Color::white();
}

}  // namespace

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    UpdateTint();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::InteractableAt(*gameObject()); }

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    UpdateTint();
}

// Several flags can be set at once, so the order of the tests decides: a hovered, selected and
// pressed control reports Pressed, then Selected once released. Disabled is tested first and hides
// the flags without clearing them.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    EventSystem::SetSelectedGameObject(gameObject());
    UpdateTint();
}

// Not gated by IsInteractable, so a control disabled during a press still drops its pressed flag.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    UpdateTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    UpdateTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    UpdateTint();
}

void Selectable::OnSelect() {
    selected_ = true;
    UpdateTint();
}

void Selectable::OnDeselect() {
    selected_ = false;
    UpdateTint();
}

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
    UpdateTint();
}

void Selectable::OnDisable() {
    pressed_ = hovered_ = false;
    // The selection is cleared just when this object holds it; disabling one control leaves
    // another's focus alone.
    if (EventSystem::currentSelectedGameObject() == gameObject()) EventSystem::SetSelectedGameObject(nullptr);
    UpdateTint();
}

void Selectable::LateUpdate() { UpdateTint(); }

void Selectable::UpdateTint() const {
    if (Graphic* graphic = targetGraphic_.get()) graphic->SetTint(TintOf(currentSelectionState()));
}

}  // namespace Platform
