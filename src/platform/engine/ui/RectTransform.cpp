/*
 * Keeps a UI rectangle's local position in step with its anchors, pivot and parent. A setter first
 * calls Sync to take in a position moved from outside, then changes its field and, where the
 * pivot's place depends on it, calls Place; RefreshChildren passes on changes of size or pivot.
 * Sizes are not cached but worked out up the chain of parents at each call. The mutable placement
 * fields record what the last placement used, so that a later Sync can tell whether the transform
 * or the parent's rectangle has changed.
 */
#include "platform/engine/ui/RectTransform.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/engine/GameObject.h"

namespace Platform {

namespace {

// Bit equality: a NaN that was stored is recognised as itself, so non-finite layouts do not drift.
bool Same(Vector2 a, Vector2 b) { return std::memcmp(&a, &b, sizeof(Vector2)) == 0; }

Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

}  // namespace

// Recurses while the parents are rectangles; a plain transform or no parent gives a zero frame, so
// anchors then have no effect.
RectTransform::ParentFrame RectTransform::CurrentParentFrame() const {
    const auto* p = dynamic_cast<const RectTransform*>(parent());
    if (!p) return {};
    return {p->Size(p->CurrentParentFrame()), p->pivot_};
}

// With a parent 200 wide, anchors 0 and 1 and a sizeDelta of -40, the width is 200 x 1 - 40 = 160.
Vector2 RectTransform::Size(const ParentFrame& frame) const {
    return Vector2::Scale(frame.size, anchorMax_ - anchorMin_) + sizeDelta_;
}

// In the parent's pivot-centred space: a parent 200 wide with pivot 0.5 starts at -100, so anchors
// 0 and 1 with an own pivot of 0.25 give -100 + 50 = -50.
Vector2 RectTransform::AnchorReference(const ParentFrame& frame) const {
    const Vector2 parentMin = -Vector2::Scale(frame.pivot, frame.size);
    return parentMin + Vector2::Scale(frame.size, Lerp2(anchorMin_, anchorMax_, pivot_));
}

void RectTransform::Sync() const {
    const ParentFrame now = CurrentParentFrame();
    const Vector2 local(localPosition());
    if (!placed_) {
        placed_ = true;
        anchoredPosition_ = local - AnchorReference(now);
        placedLocal_ = local;
        frame_ = now;
        return;
    }
    const bool moved = !Same(local, placedLocal_);
    // Uses the old frame because the last placement was made against it; with the new one, a
    // change of the parent's rectangle would be mistaken for part of the move.
    if (moved) anchoredPosition_ = local - AnchorReference(frame_);
    if (moved || !Same(now.size, frame_.size) || !Same(now.pivot, frame_.pivot)) Place(now);
}

void RectTransform::Place(const ParentFrame& frame) const {
    const Vector2 local = anchoredPosition_ + AnchorReference(frame);
    // The engine's objects are never const themselves; a getter brings the stored pose up to date.
    auto& self = const_cast<RectTransform&>(*this);
    self.SetLocalPosition({local.x, local.y, localPosition().z});
    // Reads back the stored value, so that the next Sync's bit comparison finds the position
    // unmoved.
    placedLocal_ = Vector2(localPosition());
    frame_ = frame;
}

void RectTransform::RefreshChildren() const {
    const Transform& self = *this;
    for (int i = 0; i < self.childCount(); ++i) {
        // The descent stops at a plain transform: rectangles below it see a zero frame, whatever
        // this one's size.
        if (const auto* child = dynamic_cast<const RectTransform*>(self.GetChild(i))) {
            child->Sync();
            child->RefreshChildren();
        }
    }
}

// Walks to the root, passing over plain transforms, and syncs the rectangles found from the
// topmost down to this one.
void RectTransform::Refresh() const {
    std::vector<const RectTransform*> chain;
    for (const Transform* at = this; at; at = at->parent()) {
        if (const auto* rt = dynamic_cast<const RectTransform*>(at)) chain.push_back(rt);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

void RectTransform::RefreshTree() const {
    Refresh();
    RefreshChildren();
}

void RectTransform::SetAnchorMin(Vector2 anchor) { SetAnchors(anchor, anchorMax_); }

void RectTransform::SetAnchorMax(Vector2 anchor) { SetAnchors(anchorMin_, anchor); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Must come before the anchors change, or a pending direct move would be measured from the new
    // reference point.
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    // Placed outright, since Sync would notice neither a new local position nor a new parent
    // frame.
    Place(CurrentParentFrame());
    RefreshChildren();
}

void RectTransform::SetPivot(Vector2 pivot) {
    Sync();
    pivot_ = pivot;
    Place(CurrentParentFrame());
    RefreshChildren();
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Sync();
    anchoredPosition_ = position;
    // The children need no refresh: their frame holds only this rectangle's size and pivot.
    Place(CurrentParentFrame());
}

// The pivot's local position does not depend on the object's own size, so only the children have
// to follow.
void RectTransform::SetSizeDelta(Vector2 size) {
    Sync();
    sizeDelta_ = size;
    RefreshChildren();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }

void RectTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 change = offset - offsetMin();
    Sync();
    sizeDelta_ -= change;
    // Keeps the opposite corner still. With pivot 0.5, sizeDelta 100 and position 0, moving
    // offsetMin from -50 to -30 gives sizeDelta 80 and position 10, and offsetMax stays 10 + 40 =
    // 50.
    anchoredPosition_ += Vector2::Scale(change, Vector2::one() - pivot_);
    Place(CurrentParentFrame());
    RefreshChildren();
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 change = offset - offsetMax();
    Sync();
    sizeDelta_ += change;
    anchoredPosition_ += Vector2::Scale(change, pivot_);
    Place(CurrentParentFrame());
    RefreshChildren();
}

Rect RectTransform::rect() const {
    const Vector2 size = Size(CurrentParentFrame());
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin()), Vector3(r.xMin(), r.yMax()), Vector3(r.xMax(), r.yMax()),
            Vector3(r.xMax(), r.yMin())};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Refresh();
    const Matrix4x4 toWorld = localToWorldMatrix();
    auto corners = GetLocalCorners();
    for (auto& corner : corners) corner = toWorld.MultiplyPoint3x4(corner);
    return corners;
}

Rect RectTransform::GetWorldBounds() const {
    const auto corners = GetWorldCorners();
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const Vector3& c : corners) {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

std::optional<Vector2> RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint) const {
    Refresh();
    // The ray runs along +Z, so the plane's local axes are solved for in the screen's XY alone.
    const Matrix4x4 m = localToWorldMatrix();
    const Vector2 ex(m.m[0][0], m.m[1][0]);
    const Vector2 ey(m.m[0][1], m.m[1][1]);
    const Vector2 d = screenPoint - Vector2(m.m[0][3], m.m[1][3]);
    const float det = ex.x * ey.y - ey.x * ex.y;
    // Written as a negated comparison so that a NaN determinant is turned away along with an
    // edge-on plane.
    if (!(std::abs(det) > 1e-12f)) return std::nullopt;
    // Cramer's rule: at scale 2 the determinant is 4, and an offset of (10, 6) from the pivot
    // gives (20 / 4, 12 / 4) = (5, 3).
    return Vector2((d.x * ey.y - ey.x * d.y) / det, (ex.x * d.y - d.x * ex.y) / det);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    const auto local = ScreenPointToLocalPoint(screenPoint);
    return local && rect().Contains(*local);
}

void RectTransform::SetParent(Transform* newParent, bool worldPositionStays) {
    Transform* const before = parent();
    // Brings the new parent's pose up to date before the base call attaches to it.
    if (const auto* target = dynamic_cast<const RectTransform*>(newParent)) target->Refresh();
    Sync();
    // Sync has just made frame_ current, so this is the size under the old parent; it must be read
    // before the move.
    const Vector2 size = Size(frame_);
    Transform::SetParent(newParent, worldPositionStays);
    if (parent() == before) return;
    const ParentFrame now = CurrentParentFrame();
    if (worldPositionStays) {
        // A width of 160 stretched by anchors 0 and 1 under a new parent 500 wide needs a
        // sizeDelta of 160 - 500 = -340.
        sizeDelta_ = size - Vector2::Scale(now.size, anchorMax_ - anchorMin_);
        const Vector2 local(localPosition());
        // The local position left by the base call is kept and the anchored position derived from
        // it, the reverse of Place.
        anchoredPosition_ = local - AnchorReference(now);
        placedLocal_ = local;
        frame_ = now;
    } else {
        Place(now);
    }
    RefreshChildren();
}

}  // namespace Platform
