/*
 * Shows a chosen moment of an animator state by playing that state from a normalized time. Both
 * Evaluate overloads pass the time through Normalize and reach the animator through
 * RequireAnimator, which turns a missing one into an exception that names the object.
 */
#include "ui/widgets/ManualAnimator.h"

#include <string>

#include "platform/base/Exception.h"
#include "platform/base/Math.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

namespace OrvaneFramework {

Platform::Animator* ManualAnimator::Animator() {
    if (!anim) anim = GetComponent<Platform::Animator>();
    return anim.get();
}

Platform::Animator& ManualAnimator::RequireAnimator() {
    if (Platform::Animator* animator = Animator()) return *animator;
    throw Platform::NullReferenceException("ManualAnimator on " + name() + " has no animator");
}

bool ManualAnimator::IsAnimating() { return RequireAnimator().enabled(); }

void ManualAnimator::SetIsAnimating(bool animating) { RequireAnimator().SetEnabled(animating); }

// Only the lower side is clamped: -0.5 gives 0 and 1 gives 0.999, while 1.5 passes through
// unchanged.
float ManualAnimator::Normalize(float time) {
    if (time < 0) return 0;
    if (Platform::Mathf::Approximately(time, 1)) return 0.999f;
    return time;
}

void ManualAnimator::Evaluate(float timeNormalized, std::string_view stateName) {
    RequireAnimator().Play(stateName, 0, Normalize(timeNormalized));
}

void ManualAnimator::Evaluate(float timeNormalized, int stateIndex) {
    // The index is checked before the animator is looked up, so a bad index is logged and does not
    // throw even when there is no animator.
    if (stateIndex < 0 || stateIndex >= static_cast<int>(stateHashes.size())) {
        Platform::Debug::LogError("ManualAnimator on " + name() + " has no state at index " +
                                  std::to_string(stateIndex) + " (" + std::to_string(stateHashes.size()) +
                                  " state hashes)");
        return;
    }
    // Done before Normalize, which would otherwise turn 1 into 0.999; 0.99 is far enough from 1 to
    // pass through it unchanged.
    if (Platform::Mathf::Approximately(timeNormalized, 1)) timeNormalized = 0.99f;
    RequireAnimator().Play(stateHashes[static_cast<std::size_t>(stateIndex)], 0, Normalize(timeNormalized));
}

}  // namespace OrvaneFramework
