#pragma once

// Loops a move or a scale of the UI element it sits on without end: there and back, each way in moveDuration
// seconds with moveEase. A target of (0, 0) means the element's own position or scale, so it does not move.

#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/animation/Tween.h"
#include "platform/engine/ui/RectTransform.h"

namespace TowerGame {

enum class MoveType { LoopMoving = 0, LoopScale = 1 };

class LoopMotionControllerUI : public Platform::Behaviour {
public:
    LoopMotionControllerUI() = default;
    LoopMotionControllerUI(const LoopMotionControllerUI&) = default;

    Platform::Vector2 targetPosition{0, 0};
    Platform::Vector2 targetScale{0, 0};
    float moveDuration = 1;
    Platform::Ease moveEase = Platform::Ease::Linear;
    MoveType moveType = MoveType::LoopMoving;

protected:
    void Awake() override;
    void Start() override;

private:
    Platform::ObjectPtr<Platform::RectTransform> rect_;
};

}  // namespace TowerGame
