/*
 * Combines the settings of nested groups by walking from an object up to the top of its tree,
 * skipping disabled groups.
 */
#include "platform/engine/ui/CanvasGroup.h"

#include "platform/base/Math.h"
#include "platform/engine/GameObject.h"

namespace Platform {

void CanvasGroup::SetAlpha(float alpha) { alpha_ = Mathf::Clamp01(alpha); }

float CanvasGroup::AlphaOf(const GameObject& object) {
    float alpha = 1;
    for (const Transform* at = object.transform(); at; at = at->parent()) {
        for (const CanvasGroup* group : at->GetComponents<CanvasGroup>()) {
            // Two nested groups at 0.5 give 0.25; with no enabled group the result stays 1.
            if (group->enabled()) alpha *= group->alpha_;
        }
    }
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    for (const Transform* at = object.transform(); at; at = at->parent()) {
        for (const CanvasGroup* group : at->GetComponents<CanvasGroup>()) {
            // One enabled group that refuses input is enough, and a group further down cannot
            // override it.
            if (group->enabled() && !group->interactable_) return false;
        }
    }
    return true;
}

}  // namespace Platform
