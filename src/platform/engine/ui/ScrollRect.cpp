#include "platform/engine/ui/ScrollRect.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectMask2D.h"

namespace Platform {

RectTransform* ScrollRect::viewport() const {
    RectTransform* view = viewport_.get();
    return view ? view : static_cast<RectTransform*>(transform());
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    viewport_ = viewport;
    if (viewport && !viewport->GetComponent<RectMask2D>()) viewport->gameObject()->AddComponent<RectMask2D>();
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = content_.get();
    if (!content) return;
    const Vector2 current = content->anchoredPosition();
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position != current) content->SetAnchoredPosition(position);
    const Vector2 offset = ClampOffset();
    if (offset != Vector2::zero()) content->SetAnchoredPosition(content->anchoredPosition() + offset);
}

Vector2 ScrollRect::ClampOffset() const {
    const RectTransform* content = content_.get();
    const RectTransform* view = viewport();
    if (!content) return {};
    // The content's bounds in the viewport's space, grown to the viewport's size about the content's pivot when
    // smaller, so that short content sits at its pivot's edge.
    const Rect viewRect = view->rect();
    Vector2 min(Mathf::Infinity, Mathf::Infinity), max(Mathf::NegativeInfinity, Mathf::NegativeInfinity);
    for (const Vector3& corner : content->GetWorldCorners()) {
        const Vector2 p(view->InverseTransformPoint(corner));
        min = Vector2::Min(min, p);
        max = Vector2::Max(max, p);
    }
    Vector2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        float& lo = axis == 0 ? min.x : min.y;
        float& hi = axis == 0 ? max.x : max.y;
        const float viewLo = axis == 0 ? viewRect.xMin() : viewRect.yMin();
        const float viewHi = axis == 0 ? viewRect.xMax() : viewRect.yMax();
        const float pivot = axis == 0 ? content->pivot().x : content->pivot().y;
        const float excess = (viewHi - viewLo) - (hi - lo);
        if (excess > 0) {
            lo -= excess * pivot;
            hi += excess * (1 - pivot);
        }
        float move = 0;
        if (viewLo - lo < -0.001f) {
            move = viewLo - lo;
        } else if (viewHi - hi > 0.001f) {
            move = viewHi - hi;
        }
        (axis == 0 ? offset.x : offset.y) = move;
    }
    if (!horizontal_) offset.x = 0;
    if (!vertical_) offset.y = 0;
    // From the viewport's space to the space of the content's parent, where the anchored position lives.
    const Vector3 world = view->TransformVector(offset);
    const Transform* parent = content->parent();
    return Vector2(parent ? parent->InverseTransformVector(world) : world);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    // From the press, so that the content keeps under the finger over the drag threshold too.
    const auto local = viewport()->ScreenPointToLocalPoint(eventData.pressPosition);
    if (!content_ || !local) return;
    dragging_ = true;
    pointerStart_ = *local;
    contentStart_ = content_->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_) return;
    const auto local = viewport()->ScreenPointToLocalPoint(eventData.position);
    if (!local) return;
    SetContentAnchoredPosition(contentStart_ + (*local - pointerStart_));
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& eventData) {
    RectTransform* content = content_.get();
    if (!content) return;
    // The wheel turned away from the user shows what lies above: the content moves down.
    Vector2 delta(eventData.scrollDelta.x, -eventData.scrollDelta.y);
    if (vertical_ && !horizontal_) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    SetContentAnchoredPosition(content->anchoredPosition() + delta * scrollSensitivity_);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.get();
    if (!content) return;
    const Vector2 offset = ClampOffset();
    if (offset != Vector2::zero()) content->SetAnchoredPosition(content->anchoredPosition() + offset);
}

}  // namespace Platform
