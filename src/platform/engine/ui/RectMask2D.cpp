/*
 * Answers point tests and clip queries from the mask's RectTransform. Contains tests the rectangle
 * itself, rotation included, while clipping uses its axis-aligned bounds, so the two differ for a
 * rotated mask.
 */
#include "platform/engine/ui/RectMask2D.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace Platform {

bool RectMask2D::Contains(Vector2 screenPoint) const {
    return static_cast<const RectTransform*>(transform())->ContainsScreenPoint(screenPoint);
}

Rect RectMask2D::screenRect() const { return static_cast<const RectTransform*>(transform())->GetWorldBounds(); }

std::optional<Rect> RectMask2D::ClipAt(const GameObject& object) {
    std::optional<Rect> clip;
    for (const Transform* at = object.transform(); at; at = at->parent()) {
        for (const RectMask2D* mask : at->GetComponents<RectMask2D>()) {
            if (!mask->enabled()) continue;
            const Rect r = mask->screenRect();
            if (!clip) {
                clip = r;
                continue;
            }
            const float xMin = std::max(clip->xMin(), r.xMin()), yMin = std::max(clip->yMin(), r.yMin());
            const float xMax = std::min(clip->xMax(), r.xMax()), yMax = std::min(clip->yMax(), r.yMax());
            // Masks that do not overlap give an empty rectangle, not a negative one: x ranges
            // 0..100 and 150..200 become 150..150. It stays distinct from no clip at all.
            clip = Rect::MinMaxRect(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
        }
    }
    return clip;
}

}  // namespace Platform
