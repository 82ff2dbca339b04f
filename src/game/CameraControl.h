#pragma once

// The camera's background: a quad over the whole screen drawn before the scene, its colour running from B at the
// bottom to T at the top. B and T are the level's gradients (bottom, top) at the level's progress (the progress
// bar's value), blended toward the breaking bonus's colours (overrideBottom, overrideTop, which follow the
// GameManager's) by overrideMultiplier, weighted through overrideMultiplierControlCurve. With overrideMultiplier 0
// the bonus does not show. The GameManager is the one on the scene object named "GameManager"; the level load
// sets both gradients to the level's normal gradient.

#include "platform/base/AnimationCurve.h"
#include "platform/base/Gradient.h"
#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Frame.h"

namespace TowerGame {

class GameManager;

class CameraControl : public Platform::Behaviour {
public:
    CameraControl() = default;
    CameraControl(const CameraControl&) = default;

    Platform::Gradient bottom;
    Platform::Gradient top;
    Platform::Color overrideBottom;
    Platform::Color overrideTop;
    Platform::AnimationCurve overrideMultiplierControlCurve;
    float overrideMultiplier = 0;
    Platform::ObjectPtr<GameManager> gm;

    // The background at level progress u: the corners' colours, bottom two B, top two T.
    Platform::Render::Background BackgroundAt(float u) const;

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace TowerGame
