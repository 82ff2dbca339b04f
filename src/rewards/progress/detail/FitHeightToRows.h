#pragma once

// Keeps the height of a scroll view's content at what its vertical layout group's active rows need (their heights,
// the spacing between them and the padding), so that the list scrolls exactly as far as it holds rows.

#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/RectTransform.h"

namespace KlemborSDK::detail {

class FitHeightToRows : public Platform::Behaviour {
public:
    using RequiredComponent = Platform::RectTransform;

    FitHeightToRows() = default;
    FitHeightToRows(const FitHeightToRows& other) : Behaviour(other) {}

    void Fit();

protected:
    void LateUpdate() override { Fit(); }
};

}  // namespace KlemborSDK::detail
