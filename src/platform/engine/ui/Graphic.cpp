/*
 * Works out what a renderer and the hit test need from a graphic, asking its transform, canvas
 * groups and clipping rectangles anew on each call.
 */
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectMask2D.h"

namespace Platform {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

Color Graphic::drawColor() const {
    Color c = color_ * tint_;
    // Only alpha is affected by the groups: 0.8 under a group alpha of 0.5 gives 0.4.
    c.a *= CanvasGroup::AlphaOf(*gameObject());
    return c;
}

bool Graphic::grayscale() const {
    return material_ && material_->shader == grayscaleShader;
}

std::optional<Rect> Graphic::clipRect() const { return RectMask2D::ClipAt(*gameObject()); }

bool Graphic::Raycast(Vector2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

}  // namespace Platform
