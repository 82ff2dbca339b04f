#include "ui/lists/InfiniteElementSet.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"

namespace OrvaneFramework {

namespace {

// The vertical anchored position of the row that shows value `index`, worked out from the index so that rows far
// down a long list do not drift by the rounding of many moves.
float RowY(float pitch, int index) { return static_cast<float>(-static_cast<double>(pitch) * index); }

void PlaceRow(Element& row, float pitch, int index) {
    Platform::RectTransform* rect = row.RectTransform();
    rect->SetAnchoredPosition({rect->anchoredPosition().x, RowY(pitch, index)});
}

}  // namespace

void InfiniteElementSet::SetUpElements(std::shared_ptr<const detail::ElementBinding> binding) {
    if (!CheckElementType(element ? binding->Find(*element->gameObject()) : nullptr, binding->ElementTypeName())) {
        return;
    }
    Platform::RectTransform* content = scrollRect ? scrollRect->content() : nullptr;
    if (!content) {
        Platform::Debug::LogError("Cannot init ElementSet <b>" + name() + "</b>, scroll rect is null!");
        return;
    }
    const float pitch = element->RectTransform()->rect().height + spacing;
    if (!(pitch > 0)) {
        Platform::Debug::LogError("Cannot init ElementSet <b>" + name() + "</b>, element height is not positive!");
        return;
    }

    elementHeight_ = pitch;
    // A viewport collapsed below nothing shows as much as an empty one.
    const float viewportHeight = std::max(0.0f, scrollRect->viewport()->rect().height);
    const std::size_t count = binding->Count();
    // Rows beyond the values would stay empty: with a tiny pitch or an endless viewport there are no more rows than
    // values plus one (which keeps every value shown and nothing scrolling, as any larger number would).
    const double fitting = std::ceil(static_cast<double>(viewportHeight) / pitch) + 1;
    const double most = static_cast<double>(count) + 1;
    visibleElementCount_ = static_cast<int>(fitting < most ? fitting : most);
    content->SetSizeDelta({content->sizeDelta().x, pitch * static_cast<float>(count)});
    currentPivot_ = 0;
    valuesCache_.reset();
    ForgetDestroyed();
    Clear();
    currentElementsList_.assign(static_cast<std::size_t>(visibleElementCount_), nullptr);
    elementsCache_.assign(static_cast<std::size_t>(visibleElementCount_), nullptr);

    const std::size_t rows = std::min(count, currentElementsList_.size());
    for (std::size_t i = 0; i < rows; ++i) {
        Element* item = nullptr;
        if (i < elements.size()) {
            item = elements[i].get();
        } else {
            item = MakeCopy(*binding, content);
            if (!item) break;
            elements.emplace_back(item);
        }
        currentElementsList_[i] = item;
        binding->Bind(i, *item);
        PlaceRow(*item, pitch, static_cast<int>(i));
        item->gameObject()->SetActive(true);
    }
    valuesCache_ = std::move(binding);
}

void InfiniteElementSet::UpdateElements() {
    if (!scrollRect || !scrollRect->content() || !valuesCache_ || valuesCache_->Count() == 0) return;
    const int count = static_cast<int>(valuesCache_->Count());
    const int last = visibleElementCount_ - 1;
    const float offset = scrollRect->content()->anchoredPosition().y;
    const float steps = std::ceil((offset - elementHeight_) / elementHeight_);
    if (std::isnan(steps)) return;
    // Clamped before it becomes an int: an offset far beyond the list is its end.
    const int highest = count - visibleElementCount_;
    int target = 0;
    if (steps >= 0) target = static_cast<double>(steps) > highest ? highest : static_cast<int>(steps);

    if (target > currentPivot_) {
        while (target > currentPivot_) {
            ++currentPivot_;
            Platform::ObjectPtr<Element> moved = std::move(currentElementsList_[0]);
            std::move(currentElementsList_.begin() + 1, currentElementsList_.end(), elementsCache_.begin());
            currentElementsList_.swap(elementsCache_);
            const int index = currentPivot_ + last;
            if (moved) {
                valuesCache_->Rebind(static_cast<std::size_t>(index), *moved);
                PlaceRow(*moved, elementHeight_, index);
            }
            currentElementsList_[static_cast<std::size_t>(last)] = std::move(moved);
        }
    } else if (target < currentPivot_) {
        if (target < 0) {
            currentPivot_ = 0;
            return;
        }
        while (target < currentPivot_) {
            --currentPivot_;
            Platform::ObjectPtr<Element> moved = std::move(currentElementsList_[static_cast<std::size_t>(last)]);
            std::move(currentElementsList_.begin(), currentElementsList_.end() - 1, elementsCache_.begin() + 1);
            currentElementsList_.swap(elementsCache_);
            if (moved) {
                valuesCache_->Rebind(static_cast<std::size_t>(currentPivot_), *moved);
                PlaceRow(*moved, elementHeight_, currentPivot_);
            }
            currentElementsList_[0] = std::move(moved);
        }
    }
}

}  // namespace OrvaneFramework
