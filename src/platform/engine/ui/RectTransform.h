#pragma once

// The transform of a UI object: a rectangle placed relative to its parent's rectangle.
//
//     auto* panel = GameObject::Create("Panel", canvas->transform())->AddComponent<RectTransform>();
//     panel->SetAnchorMin({0, 0});            // stretched over the parent...
//     panel->SetAnchorMax({1, 1});
//     panel->SetSizeDelta({-40, -40});        // ...less 20 units on every side
//
// The relations, with P the parent's rectangle (a zero rectangle at the origin when the parent is not a UI object):
// - size = P.size x (anchorMax - anchorMin) + sizeDelta; rect = (-pivot x size, size), about the pivot;
// - the local position of the pivot = P.min + P.size x lerp(anchorMin, anchorMax, pivot) + anchoredPosition;
// - the world pose is the transform's (local position, rotation and scale under the parent's world matrix), so a
//   rotated or scaled parent rotates and scales its whole subtree.
// The anchored position is kept when the parent's rectangle changes (a child anchored to a corner follows the
// corner) and when the object moves under another parent without keeping its world pose. Moving the transform
// itself (SetLocalPosition, SetPosition, Translate) moves the anchored position with it.
//
// Under a root canvas (Canvas.h) world units are screen pixels, from the bottom-left corner, y up.

#include <array>
#include <optional>

#include "platform/base/Math.h"
#include "platform/engine/Transform.h"

namespace Platform {

class RectTransform final : public Transform {
public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    Vector2 anchorMin() const noexcept { return anchorMin_; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 anchorMax() const noexcept { return anchorMax_; }
    void SetAnchorMax(Vector2 anchor);
    // Both anchors at once.
    void SetAnchors(Vector2 min, Vector2 max);
    // The point of the rectangle that the local position places, as a fraction of its size.
    Vector2 pivot() const noexcept { return pivot_; }
    void SetPivot(Vector2 pivot);
    // The pivot's offset from the anchors' reference point.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    // The size less the part the anchors give it.
    Vector2 sizeDelta() const noexcept { return sizeDelta_; }
    void SetSizeDelta(Vector2 size);
    // The lower-left and upper-right corners' offsets from their anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 offset);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 offset);

    // In the object's own space, about the pivot.
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    // The axis-aligned bounds of the world corners in the screen's plane.
    Rect GetWorldBounds() const;
    // Where a ray along +Z through the screen point meets the rectangle's plane, in the rectangle's own space; none
    // when the plane is edge-on.
    std::optional<Vector2> ScreenPointToLocalPoint(Vector2 screenPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // With worldPositionStays the rectangle also keeps its size: the anchors stay and sizeDelta and the anchored
    // position are recomputed against the new parent. Otherwise the anchored position and sizeDelta stay.
    void SetParent(Transform* parent, bool worldPositionStays = true) override;

    // Brings the local position up to date with the parent's rectangle, for this object and its ancestors; the
    // getters do it on their own. Called before hit tests and drawing for the objects moved by the engine without
    // a rectangle's setter (copies made under a new parent).
    void Refresh() const;
    // The same for the whole subtree, parents first.
    void RefreshTree() const;

private:
    // The parent's rectangle that the local position was last computed against.
    struct ParentFrame {
        Vector2 size;
        Vector2 pivot;
    };

    ParentFrame CurrentParentFrame() const;
    Vector2 Size(const ParentFrame& frame) const;
    Vector2 AnchorReference(const ParentFrame& frame) const;
    // Takes the anchored position from a local position that was moved directly, then places the pivot for the
    // parent's current rectangle.
    void Sync() const;
    void Place(const ParentFrame& frame) const;
    // After a change of this rectangle: the children follow.
    void RefreshChildren() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    // The local position is the truth until the rectangle is first placed (a transform replaced by a rectangle
    // keeps its place).
    mutable bool placed_ = false;
    mutable Vector2 anchoredPosition_;
    mutable Vector2 placedLocal_;
    mutable ParentFrame frame_;
};

}  // namespace Platform
