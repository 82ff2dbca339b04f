#pragma once

// How wide text is and how tall its lines are: the one question text layout asks of fonts. Renderers draw
// text with the same metrics they hand out, so what layout measured is what the screen shows.

#include <string>
#include <string_view>
#include <vector>

namespace Platform::Render {

enum class FontStyle { Normal, Bold };

struct FontSpec {
    // Pixels per em.
    int size = 14;
    FontStyle style = FontStyle::Normal;

    bool operator==(const FontSpec&) const = default;
};

class IFontMetrics {
public:
    virtual ~IFontMetrics() = default;

    // The advance width in pixels of one line of UTF-8 text; line breaks are not interpreted.
    virtual float MeasureWidth(std::string_view text, const FontSpec& font) const = 0;
    // The height of one line box, which is also the distance between consecutive baselines.
    virtual float LineHeight(const FontSpec& font) const = 0;
    // From the top of a line box down to its baseline.
    virtual float Ascent(const FontSpec& font) const = 0;

    // Splits at '\n' and, when maxWidth > 0, wraps between words so that each line fits maxWidth. Spaces at a
    // wrap are dropped; a word wider than a line is broken between characters. An empty text is one empty
    // line.
    std::vector<std::string> WrapLines(std::string_view text, const FontSpec& font, float maxWidth) const;
};

// Metrics that need no font file, for headless runs: every character is size/2 wide, a line is 1.25 sizes
// tall with the baseline at one size.
class FixedFontMetrics final : public IFontMetrics {
public:
    float MeasureWidth(std::string_view text, const FontSpec& font) const override;
    float LineHeight(const FontSpec& font) const override;
    float Ascent(const FontSpec& font) const override;
};

}  // namespace Platform::Render
