#pragma once

// Clips the drawing and the hit tests of its object's subtree to its rectangle (a scroll view's viewport).

#include <optional>

#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/RectTransform.h"

namespace Platform {

class RectMask2D final : public Behaviour {
public:
    using RequiredComponent = RectTransform;

    RectMask2D() = default;
    RectMask2D(const RectMask2D&) = default;

    bool Contains(Vector2 screenPoint) const;
    // The rectangle's bounds on the screen.
    Rect screenRect() const;

    // The intersection of the enabled masks' screen rectangles at and above the object, or none.
    static std::optional<Rect> ClipAt(const GameObject& object);
};

}  // namespace Platform
