/*
 * Measures the active rows again each frame, late enough to include that frame's updates, so no
 * one has to report a row added or hidden.
 */
#include "rewards/progress/detail/FitHeightToRows.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/LayoutGroup.h"

namespace KlemborSDK::detail {

void FitHeightToRows::Fit() {
    auto* rect = static_cast<Platform::RectTransform*>(transform());
    const auto* layout = GetComponent<Platform::VerticalLayoutGroup>();
    float height = layout ? layout->padding().top + layout->padding().bottom : 0;
    int rows = 0;
    for (int i = 0; i < rect->childCount(); ++i) {
        const auto* child = dynamic_cast<const Platform::RectTransform*>(rect->GetChild(i));
        if (!child || !child->gameObject()->activeSelf()) continue;
        height += child->sizeDelta().y;
        ++rows;
    }
    // Spacing counts between rows only: three rows of 244, spacing 22 and padding 16 + 24 give 732
    // + 44 + 40 = 816.
    if (layout && rows > 1) height += layout->spacing() * static_cast<float>(rows - 1);
    rect->SetSizeDelta({rect->sizeDelta().x, height});
}

}  // namespace KlemborSDK::detail
