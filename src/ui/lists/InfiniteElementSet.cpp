#include "ui/lists/InfiniteElementSet.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"

namespace OrvaneFramework {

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
    visibleElementCount_ = static_cast<int>(std::ceil(viewportHeight / pitch)) + 1;
    const std::size_t count = binding->Count();
    content->SetSizeDelta({content->sizeDelta().x, pitch * static_cast<float>(count)});
    currentPivot_ = 0;
    valuesCache_.reset();
    Clear();
    currentElementsList_.assign(static_cast<std::size_t>(visibleElementCount_), nullptr);
    elementsCache_.assign(static_cast<std::size_t>(visibleElementCount_), nullptr);

    const std::size_t rows = std::min(count, currentElementsList_.size());
    for (std::size_t i = 0; i < rows; ++i) {
        Element* item = nullptr;
        if (i < elements.size()) {
            item = elements[i];
        } else {
            item = MakeCopy(*binding, content);
            if (!item) break;
            elements.push_back(item);
        }
        currentElementsList_[i] = item;
        binding->Bind(i, *item);
        Platform::RectTransform* rect = item->RectTransform();
        rect->SetAnchoredPosition({rect->anchoredPosition().x, -pitch * static_cast<float>(i)});
        item->gameObject()->SetActive(true);
    }
    valuesCache_ = std::move(binding);
}

void InfiniteElementSet::UpdateElements() {
    if (!scrollRect || !scrollRect->content() || !valuesCache_ || valuesCache_->Count() == 0) return;
    const int count = static_cast<int>(valuesCache_->Count());
    const int last = visibleElementCount_ - 1;
    const float offset = scrollRect->content()->anchoredPosition().y;
    int target = static_cast<int>(std::ceil((offset - elementHeight_) / elementHeight_));
    if (target < 0) {
        target = 0;
    } else if (target > count - visibleElementCount_) {
        target = count - visibleElementCount_;
    }
    const float span = elementHeight_ * static_cast<float>(visibleElementCount_);

    if (target > currentPivot_) {
        while (target > currentPivot_) {
            ++currentPivot_;
            Element* moved = currentElementsList_[0];
            std::copy(currentElementsList_.begin() + 1, currentElementsList_.end(), elementsCache_.begin());
            elementsCache_[static_cast<std::size_t>(last)] = moved;
            valuesCache_->Rebind(static_cast<std::size_t>(currentPivot_ + last), *moved);
            currentElementsList_.swap(elementsCache_);
            Platform::RectTransform* rect = moved->RectTransform();
            rect->SetAnchoredPosition({rect->anchoredPosition().x, rect->anchoredPosition().y - span});
        }
    } else if (target < currentPivot_) {
        if (target < 0) {
            currentPivot_ = 0;
            return;
        }
        while (target < currentPivot_) {
            --currentPivot_;
            Element* moved = currentElementsList_[static_cast<std::size_t>(last)];
            std::copy(currentElementsList_.begin(), currentElementsList_.end() - 1, elementsCache_.begin() + 1);
            elementsCache_[0] = moved;
            valuesCache_->Rebind(static_cast<std::size_t>(currentPivot_), *moved);
            currentElementsList_.swap(elementsCache_);
            Platform::RectTransform* rect = moved->RectTransform();
            rect->SetAnchoredPosition({rect->anchoredPosition().x, rect->anchoredPosition().y + span});
        }
    }
}

}  // namespace OrvaneFramework
