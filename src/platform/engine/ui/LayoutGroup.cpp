/*
 * Positions the child rectangles of a layout group in a line or a grid. Each Arrange collects the
 * active children, measures the area inside the padding, works out sizes and an aligned starting
 * offset, and hands every child to PlaceChild one axis at a time. Axis 0 is horizontal and 1
 * vertical, and offsets run from the left and top inner edges.
 */
#include "platform/engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace Platform {

namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> children;
    const Transform& t = self();
    for (int i = 0; i < t.childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(t.GetChild(i));
        // Children switched off themselves take up no room in the layout.
        if (child && child->gameObject()->activeSelf()) children.push_back(child);
    }
    return children;
}

Vector2 LayoutGroup::innerSize() const {
    const Rect r = self().rect();
    return {r.width - padding_.left - padding_.right, r.height - padding_.top - padding_.bottom};
}

float LayoutGroup::Alignment(int axis) const {
    const int index = static_cast<int>(childAlignment_);
    // The value is read as row times 3 plus column: 5 gives 1 across (far right) and 0.5 down
    // (middle).
    return axis == 0 ? (index % 3) * 0.5f : (index / 3) * 0.5f;
}

void LayoutGroup::PlaceChild(RectTransform& child, int axis, float position, float size) const {
    Vector2 anchorMin = child.anchorMin(), anchorMax = child.anchorMax();
    // Both anchors meet at the left or top edge, so sizeDelta on this axis is the child's actual
    // size.
    At(anchorMin, axis) = axis == 0 ? 0.0f : 1.0f;
    At(anchorMax, axis) = At(anchorMin, axis);
    if (anchorMin != child.anchorMin() || anchorMax != child.anchorMax()) child.SetAnchors(anchorMin, anchorMax);
    // A negative size means the child keeps the one it has.
    if (size >= 0) {
        Vector2 sizeDelta = child.sizeDelta();
        At(sizeDelta, axis) = size;
        if (sizeDelta != child.sizeDelta()) child.SetSizeDelta(sizeDelta);
    } else {
        size = At(child.rect().size(), axis);
    }
    Vector2 anchored = child.anchoredPosition();
    const float pivot = At(child.pivot(), axis);
    // Offsets reach the pivot, and y points up, hence the minus. With padding 10, position 20,
    // size 100 and pivot 0.5, x becomes 80 and y becomes -80.
    At(anchored, axis) =
        axis == 0 ? padding_.left + position + size * pivot : -(padding_.top + position + size * (1 - pivot));
    if (anchored != child.anchoredPosition()) child.SetAnchoredPosition(anchored);
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    const std::vector<RectTransform*> children = rectChildren();
    // Without children, the equal share below would divide by zero.
    if (children.empty()) return;
    const int main = mainAxis_, cross = 1 - mainAxis_;
    const bool controlMain = main == 0 ? controlWidth_ : controlHeight_;
    const bool controlCross = cross == 0 ? controlWidth_ : controlHeight_;
    const Vector2 inner = innerSize();
    const float gaps = spacing_ * static_cast<float>(children.size() - 1);
    // An inner length of 320 with three children and spacing 10 leaves 300, so each gets 100.
    const float shared = (At(inner, main) - gaps) / static_cast<float>(children.size());

    float total = gaps;
    for (RectTransform* child : children) total += controlMain ? shared : At(child->rect().size(), main);
    // Children that overflow give a negative start: 260 centred in 200 begins at -30 and spills
    // equally on both sides.
    float position = (At(inner, main) - total) * Alignment(main);
    for (RectTransform* child : children) {
        // Read before placing and passed on as an explicit size, so moving the anchors does not
        // resize a stretched child.
        const float length = controlMain ? shared : At(child->rect().size(), main);
        PlaceChild(*child, main, position, length);
        const float across = controlCross ? At(inner, cross) : At(child->rect().size(), cross);
        PlaceChild(*child, cross, (At(inner, cross) - across) * Alignment(cross), across);
        position += length + spacing_;
    }
}

void GridLayoutGroup::Arrange() {
    const std::vector<RectTransform*> children = rectChildren();
    if (children.empty()) return;
    const int count = static_cast<int>(children.size());
    const Vector2 inner = innerSize();
    int columns = 1;
    switch (constraint()) {
        case Constraint::FixedColumnCount: columns = constraintCount(); break;
        // Rounds up so that the children fit in the given rows: 7 children in 3 rows need 3
        // columns.
        case Constraint::FixedRowCount: columns = (count + constraintCount() - 1) / constraintCount(); break;
        case Constraint::Flexible: {
            // The last column needs no gap after it, so one spacing is added to the width: 320
            // with cells of 100 and spacing 10 gives 330 / 110 = 3. The small constant absorbs
            // rounding error.
            const float fit = std::floor((inner.x + spacing_.x + 0.001f) / (cellSize_.x + spacing_.x));
            // A fit below one or not finite becomes one column, and the cap keeps the conversion
            // to int in range.
            columns = fit >= 1 && std::isfinite(fit) ? static_cast<int>(std::min(fit, 1e6f)) : 1;
            break;
        }
    }
    // Never more columns than children, so that alignment measures only columns in use.
    columns = std::clamp(columns, 1, count);
    const int rows = (count + columns - 1) / columns;
    const Vector2 block(columns * cellSize_.x + (columns - 1) * spacing_.x,
                        rows * cellSize_.y + (rows - 1) * spacing_.y);
    // The block is aligned as a whole; a short last row still starts at its left edge.
    const Vector2 start((inner.x - block.x) * Alignment(0), (inner.y - block.y) * Alignment(1));
    for (int i = 0; i < count; ++i) {
        const int column = i % columns, row = i / columns;
        PlaceChild(*children[static_cast<std::size_t>(i)], 0, start.x + column * (cellSize_.x + spacing_.x),
                   cellSize_.x);
        PlaceChild(*children[static_cast<std::size_t>(i)], 1, start.y + row * (cellSize_.y + spacing_.y), cellSize_.y);
    }
}

}  // namespace Platform
