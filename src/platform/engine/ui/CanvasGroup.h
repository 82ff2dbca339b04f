#pragma once

// Settings for a whole UI subtree: its opacity (multiplied through nested groups into every graphic's colour),
// whether its selectables take input, and whether it takes part in hit tests at all.

#include "platform/engine/Behaviour.h"

namespace Platform {

class GameObject;

class CanvasGroup final : public Behaviour {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    // Clamped to [0, 1].
    float alpha() const noexcept { return alpha_; }
    void SetAlpha(float alpha);
    // False: the buttons, fields and other selectables of the subtree ignore the pointer (it still lands on them).
    bool interactable() const noexcept { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // False: hit tests pass through the subtree as if it were not there.
    bool blocksRaycasts() const noexcept { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }

    // The enabled groups at and above the object, multiplied and combined.
    static float AlphaOf(const GameObject& object);
    static bool InteractableAt(const GameObject& object);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace Platform
