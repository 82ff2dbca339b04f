#pragma once

// The recycling list view for long vertical lists in a scroll view: it makes only as many rows as fit the viewport
// plus one, and rebinds them while the content scrolls. The scroll view's content is anchored at its top, so that
// its vertical anchored position is the scroll offset; the rows run down from the content's top edge, one pitch
// (the template's height plus spacing) each, keeping the template's horizontal position. The list does not watch
// the scroll view: its owner calls UpdateElements right after every SetUp and once per frame while it is shown.
//
//     board->SetUp<LeaderboardEntryView>(entries);       // the forms of ElementSet
//     board->UpdateElements();                           // in the owner's Update
//
// Rows that move are rebound with the element's own SetUp(value), whatever the set-up's bind operation was, and
// placed from their value's index. A set-up without a scroll view, with a template that lacks the element class or
// with a pitch that is not positive writes an error line and changes nothing. It never makes more rows than it has
// values plus one, however small the pitch; a scroll offset that is not a number leaves the rows where they are.

#include <memory>
#include <vector>

#include "platform/engine/ui/ScrollRect.h"
#include "ui/lists/ElementSet.h"

namespace OrvaneFramework {

class InfiniteElementSet : public ElementSet {
public:
    // The gap between rows.
    float spacing = 0;
    Platform::ObjectPtr<Platform::ScrollRect> scrollRect;

    InfiniteElementSet() = default;
    InfiniteElementSet(const InfiniteElementSet& other)
        : ElementSet(other), spacing(other.spacing), scrollRect(other.scrollRect) {}

    // Brings the rows to the content's current scroll offset, one row per step.
    void UpdateElements();

protected:
    void SetUpElements(std::shared_ptr<const detail::ElementBinding> binding) override;

private:
    // The values of the last set-up.
    std::shared_ptr<const detail::ElementBinding> valuesCache_;
    float elementHeight_ = 0;
    // The value bound to the top row.
    int currentPivot_ = 0;
    int visibleElementCount_ = 0;
    // The rows top first, and the spare array a step writes the new order into; the two swap roles.
    std::vector<Platform::ObjectPtr<Element>> currentElementsList_;
    std::vector<Platform::ObjectPtr<Element>> elementsCache_;
};

}  // namespace OrvaneFramework
