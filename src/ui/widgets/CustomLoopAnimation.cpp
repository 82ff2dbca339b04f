/*
 * Scales the object from a curve and pauses by disabling itself, which leaves time_ untouched for
 * Resume.
 */
#include "ui/widgets/CustomLoopAnimation.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace OrvaneFramework {

using Platform::Vector3;

void CustomLoopAnimation::Update() {
    if (!(duration > 0)) {
        time_ = 0;
        transform()->SetLocalScale(Vector3::one() * curve.Evaluate(0));
        return;
    }
    transform()->SetLocalScale(Vector3::one() * curve.Evaluate(time_));
    time_ += Platform::Time::unscaledDeltaTime() / duration;
    // NaN is never >= 1, so without the finite check a NaN time would stay and spoil every later
    // frame.
    if (time_ >= 1 || !std::isfinite(time_)) time_ = 0;
}

void CustomLoopAnimation::Pause() {
    transform()->SetLocalScale(Vector3::one());
    SetEnabled(false);
}

void CustomLoopAnimation::Resume() { SetEnabled(true); }

}  // namespace OrvaneFramework
