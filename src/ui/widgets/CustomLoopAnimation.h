#pragma once

// A looping pulse of an object's scale: each frame the scale is curve(time) on every axis, and time moves on by the
// frame's real time over duration, back to exactly 0 once it reaches 1 (the overshoot is dropped). A duration of
// zero or less holds curve(0).

#include "platform/base/AnimationCurve.h"
#include "platform/engine/Behaviour.h"

namespace OrvaneFramework {

class CustomLoopAnimation : public Platform::Behaviour {
public:
    Platform::AnimationCurve curve = Platform::AnimationCurve::Linear(0, 0, 1, 1);
    // Seconds of real time of one loop.
    float duration = 1;

    // Back to the plain scale, and no more frames until Resume.
    void Pause();
    // Goes on from where it was paused.
    void Resume();

protected:
    void Update() override;

private:
    float time_ = 0;
};

}  // namespace OrvaneFramework
