#pragma once

// An animator held at a chosen point of a state: Evaluate plays the state on layer 0 at a normalized time. The very
// end of a state (a time within a millionth of 1) is shown at 0.999 by name and at 0.99 by index, so that the
// animator does not wrap to the state's start.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/animation/Animator.h"

namespace OrvaneFramework {

class ManualAnimator : public Platform::Behaviour {
public:
    std::vector<std::string> stateNames;
    // The animator's hashes of the states (Animator::StringToHash), by index.
    std::vector<int> stateHashes;

    // The one set, else the one on the same object, looked up once and kept.
    Platform::Animator* Animator();
    void SetAnimator(Platform::Animator* animator) { anim = animator; }
    // Whether the animator is enabled. NullReferenceException without an animator.
    bool IsAnimating();
    void SetIsAnimating(bool animating);

    // Below 0: 0; within a millionth of 1: 0.999; anything else as it is.
    static float Normalize(float time);
    // NullReferenceException without an animator.
    void Evaluate(float timeNormalized, std::string_view stateName);
    // An index outside stateHashes is an error line, and nothing plays.
    void Evaluate(float timeNormalized, int stateIndex);

private:
    Platform::Animator& RequireAnimator();

    Platform::ObjectPtr<Platform::Animator> anim;
};

}  // namespace OrvaneFramework
