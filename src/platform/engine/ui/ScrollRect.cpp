#include "platform/engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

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
    const Vector2 move = ClampMove(position - current);
    if (move != Vector2::zero()) content->SetAnchoredPosition(current + move);
}

namespace {

// A move of any size (NaN none), finite through the transforms.
float Bounded(float move) {
    constexpr float kFarthest = 1e30f;
    return std::isnan(move) ? 0.0f : std::clamp(move, -kFarthest, kFarthest);
}

}  // namespace

Vector2 ScrollRect::ClampMove(Vector2 move) const {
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
    // The move in the viewport's space, from the space of the content's parent, where the anchored position lives.
    const Transform* parent = content->parent();
    const Vector3 worldMove = parent ? parent->TransformVector(Vector2(Bounded(move.x), Bounded(move.y)))
                                     : Vector3(Bounded(move.x), Bounded(move.y), 0);
    Vector2 clamped(view->InverseTransformVector(worldMove));
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal_ : vertical_)) continue;
        float& lo = axis == 0 ? min.x : min.y;
        float& hi = axis == 0 ? max.x : max.y;
        float& d = axis == 0 ? clamped.x : clamped.y;
        const float viewLo = axis == 0 ? viewRect.xMin() : viewRect.yMin();
        const float viewHi = axis == 0 ? viewRect.xMax() : viewRect.yMax();
        const float pivot = axis == 0 ? content->pivot().x : content->pivot().y;
        const float excess = (viewHi - viewLo) - (hi - lo);
        if (excess > 0) {
            lo -= excess * pivot;
            hi += excess * (1 - pivot);
        }
        // Moved by d, the content must still cover the viewport: viewHi - hi <= d <= viewLo - lo.
        if (d > viewLo - lo + 0.001f) {
            d = viewLo - lo;
        } else if (d < viewHi - hi - 0.001f) {
            d = viewHi - hi;
        }
    }
    const Vector3 world = view->TransformVector(clamped);
    const Vector2 result(parent ? parent->InverseTransformVector(world) : world);
    // A degenerate viewport or content (zero scale, NaN size) moves nothing.
    return {std::isfinite(result.x) ? result.x : 0.0f, std::isfinite(result.y) ? result.y : 0.0f};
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
    const Vector2 move = ClampMove({});
    if (move != Vector2::zero()) content->SetAnchoredPosition(content->anchoredPosition() + move);
}

}  // namespace Platform
