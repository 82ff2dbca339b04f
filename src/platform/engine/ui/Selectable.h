#pragma once

// The base of the controls that take input (Button, InputField): the interactable flag, which the canvas groups
// above can override, and the pressed, highlighted and focused states. The state tints the target graphic (its
// drawColor), as the original engine's default colour transition does: slightly darker when highlighted or
// focused, darker when pressed, darker and half transparent when not interactable.

#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace Platform {

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    using RequiredComponent = RectTransform;

    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable() const noexcept { return interactable_; }
    void SetInteractable(bool interactable);
    // Interactable here and in every enabled canvas group above.
    bool IsInteractable() const;

    // The graphic the state tints; none: the first graphic on the same object, found when the control wakes.
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* graphic);
    SelectionState currentSelectionState() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    Selectable() = default;
    // A copy starts at rest.
    Selectable(const Selectable& other)
        : Behaviour(other), interactable_(other.interactable_), targetGraphic_(other.targetGraphic_) {}

    void Awake() override;
    void OnDisable() override;
    // Follows the canvas groups, which can change without telling the control.
    void LateUpdate() override;
    void UpdateTint() const;

private:
    bool interactable_ = true;
    ObjectPtr<Graphic> targetGraphic_;
    bool pressed_ = false;
    bool hovered_ = false;
    bool selected_ = false;
};

}  // namespace Platform
