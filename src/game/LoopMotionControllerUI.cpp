/*
 * Builds an endless two-leg tween on the element's RectTransform. Awake fetches the transform and
 * Start builds the sequence from it, doing nothing when there is no transform or the move type is
 * unknown.
 */
#include "game/LoopMotionControllerUI.h"

#include "platform/engine/ui/RectTransform.h"

namespace TowerGame {

using Platform::Tweens;
using Platform::Vector2;
using Platform::Vector3;

void LoopMotionControllerUI::Awake() { rect_ = GetComponent<Platform::RectTransform>(); }

void LoopMotionControllerUI::Start() {
    if (!rect_ || (moveType != MoveType::LoopMoving && moveType != MoveType::LoopScale)) return;
    Platform::Sequence loop = Tweens::NewSequence();
    if (moveType == MoveType::LoopMoving) {
        // Read before any tween runs, because the second leg returns to this value and each repeat
        // must begin where the last one ended.
        const Vector2 start = rect_->anchoredPosition();
        if (targetPosition == Vector2{0, 0}) targetPosition = start;
        loop.Append(Tweens::AnchorPos(rect_.get(), targetPosition, moveDuration).SetEase(moveEase))
            .Append(Tweens::AnchorPos(rect_.get(), start, moveDuration).SetEase(moveEase));
    } else {
        const Vector3 start = rect_->localScale();
        if (targetScale == Vector2{0, 0}) targetScale = {start.x, start.y};
        loop.Append(Tweens::Scale(rect_.get(), Vector3(targetScale.x, targetScale.y, 0), moveDuration).SetEase(moveEase))
            .Append(Tweens::Scale(rect_.get(), start, moveDuration).SetEase(moveEase));
    }
    loop.SetLoops(-1);
}

}  // namespace TowerGame
