/*
 * Splits text into lines, stacks them downwards from a top edge chosen by the vertical alignment,
 * and shifts each line sideways by its own measured width.
 */
#include "platform/render/TextLayout.h"

namespace Platform::Render {

UiText LayoutText(const IFontMetrics& metrics, std::string_view text, const FontSpec& font, Color color,
                  const Rect& rect, TextAnchor alignment, bool wrap) {
    // The enum runs row by row, three to a row: MiddleRight is 5, so column 2 and row 1.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const std::vector<std::string> lines = metrics.WrapLines(text, font, wrap ? rect.width : 0);
    const float lineHeight = metrics.LineHeight(font);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // y points up. In a rectangle from 0 to 100, two lines of 20 start at 100, 70 or 40 for upper,
    // middle or lower.
    float top = rect.yMax();
    if (row == 1) top = rect.yMax() - (rect.height - blockHeight) / 2;
    if (row == 2) top = rect.yMin() + blockHeight;

    UiText out;
    out.pivot = rect.center();
    for (const std::string& line : lines) {
        const float width = metrics.MeasureWidth(line, font);
        float x = rect.xMin();
        if (column == 1) x = rect.xMin() + (rect.width - width) / 2;
        if (column == 2) x = rect.xMax() - width;
        out.runs.push_back({line, {x, top}, font, color});
        top -= lineHeight;
    }
    return out;
}

}  // namespace Platform::Render
