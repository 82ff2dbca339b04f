#pragma once

// A scroll view: the content rectangle moves inside the viewport rectangle when it is dragged or the wheel turns
// over it, and stays clamped so that it covers the viewport (content smaller than the viewport stays at its pivot's
// edge: a content anchored at the top stays at the top). For a vertical list with its content anchored at the top,
// content->anchoredPosition().y is the scroll offset: 0 at the top, growing as the list scrolls down.
//
// The viewport clips the drawing and the hit tests of what is inside it (SetViewport gives it a RectMask2D). Drags
// that start on a control inside (a row's button) scroll the view and take the click away from the control.

#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"

namespace Platform {

class ScrollRect final : public Behaviour,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    using RequiredComponent = RectTransform;

    ScrollRect() = default;
    ScrollRect(const ScrollRect&) = default;

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // None: the scroll view's own rectangle.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport);
    bool vertical() const noexcept { return vertical_; }
    void SetVertical(bool vertical) { vertical_ = vertical; }
    bool horizontal() const noexcept { return horizontal_; }
    void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
    // Canvas units per wheel notch.
    float scrollSensitivity() const noexcept { return scrollSensitivity_; }
    void SetScrollSensitivity(float sensitivity) { scrollSensitivity_ = sensitivity; }

    // Moves the content to the anchored position, along the axes that scroll, clamped.
    void SetContentAnchoredPosition(Vector2 position);

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    // Keeps the content clamped when it or the viewport changes size.
    void LateUpdate() override;

private:
    // The move of the content, in its parent's space, limited so that the content covers the viewport after it (with
    // no move asked: how far it must move to cover it).
    Vector2 ClampMove(Vector2 move) const;

    ObjectPtr<RectTransform> content_;
    ObjectPtr<RectTransform> viewport_;
    bool vertical_ = true;
    bool horizontal_ = false;
    float scrollSensitivity_ = 40;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
};

}  // namespace Platform
