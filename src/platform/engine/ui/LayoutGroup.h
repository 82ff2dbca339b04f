#pragma once

// Layout groups place the active children of their object, in sibling order, inside their rectangle less the
// padding; headless as on the screen, once per frame (Canvas::ForceUpdateCanvases) or when Arrange is called. A
// placed child is anchored at the group's top-left corner.
//
// - VerticalLayoutGroup / HorizontalLayoutGroup: one column or one row, `spacing` apart. A child keeps its size
//   unless the group controls that axis (childControlWidth / childControlHeight): across the row or column it then
//   fills the inner rectangle; along it the children share the inner length equally. The block of children and each
//   child across it are aligned by childAlignment.
// - GridLayoutGroup: cells of cellSize, `spacing` apart, filled row by row from the upper left; as many columns as
//   fit (Flexible), or a fixed number of columns or rows. The block of cells is aligned by childAlignment.

#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/render/TextLayout.h"

namespace Platform {

using TextAnchor = Render::TextAnchor;

struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

class LayoutGroup : public Behaviour {
public:
    using RequiredComponent = RectTransform;

    const RectOffset& padding() const noexcept { return padding_; }
    void SetPadding(const RectOffset& padding) { padding_ = padding; }
    TextAnchor childAlignment() const noexcept { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment) { childAlignment_ = alignment; }

    // Places the children now.
    virtual void Arrange() = 0;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;

    RectTransform& self() const { return *static_cast<RectTransform*>(transform()); }
    // The active children that are UI rectangles, in sibling order.
    std::vector<RectTransform*> rectChildren() const;
    // The inner rectangle's size.
    Vector2 innerSize() const;
    // 0 (left or top), 0.5 or 1 (right or bottom) along an axis (0: x, 1: y).
    float Alignment(int axis) const;
    // Places a child at `position` from the inner rectangle's top-left corner along the axis (0: x, 1: y, y growing
    // downward); a size below 0 keeps the child's own size.
    void PlaceChild(RectTransform& child, int axis, float position, float size) const;

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const noexcept { return spacing_; }
    void SetSpacing(float spacing) { spacing_ = spacing; }
    bool childControlWidth() const noexcept { return controlWidth_; }
    void SetChildControlWidth(bool control) { controlWidth_ = control; }
    bool childControlHeight() const noexcept { return controlHeight_; }
    void SetChildControlHeight(bool control) { controlHeight_ = control; }

    void Arrange() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

private:
    int mainAxis_;
    float spacing_ = 0;
    bool controlWidth_ = false;
    bool controlHeight_ = false;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
};

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup&) = default;

    Vector2 cellSize() const noexcept { return cellSize_; }
    void SetCellSize(Vector2 size) { cellSize_ = size; }
    Vector2 spacing() const noexcept { return spacing_; }
    void SetSpacing(Vector2 spacing) { spacing_ = spacing; }
    Constraint constraint() const noexcept { return constraint_; }
    void SetConstraint(Constraint constraint) { constraint_ = constraint; }
    // Columns or rows, at least 1.
    int constraintCount() const noexcept { return constraintCount_; }
    void SetConstraintCount(int count) { constraintCount_ = count < 1 ? 1 : count; }

    void Arrange() override;

private:
    Vector2 cellSize_{100, 100};
    Vector2 spacing_;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace Platform
