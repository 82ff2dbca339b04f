#pragma once

// Plain text placed in a rectangle: wrapped to its width and aligned, as runs the renderer draws.

#include "platform/render/FontMetrics.h"
#include "platform/render/Frame.h"

#include <string_view>

namespace Platform::Render {

// In the engine's order.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// One run per line; lines that overflow the rectangle are kept. The pivot is the rectangle's centre.
UiText LayoutText(const IFontMetrics& metrics, std::string_view text, const FontSpec& font, Color color,
                  const Rect& rect, TextAnchor alignment, bool wrap = true);

}  // namespace Platform::Render
