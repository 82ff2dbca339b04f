/*
 * Checks how text is measured, broken into lines and placed in a rectangle. Wrapping cases and
 * layout use FixedFontMetrics, whose equal character widths make the expected values exact.
 * TrueTypeFonts measures a real font, so its results are mostly compared with each other or held
 * within ranges.
 */
#include "platform/render/FontMetrics.h"

#include "platform/base/Exception.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TrueTypeFonts.h"

#include <gtest/gtest.h>

namespace Platform::Render {
namespace {

using Lines = std::vector<std::string>;

TEST(FontMetricsTest, WrapLinesBreaksBetweenWordsAndInsideLongOnes) {
    // Size 10: every character is 5 pixels wide, so 30 pixels hold 6 characters.
    const FixedFontMetrics metrics;
    const FontSpec font{10};
    struct Case {
        const char* text;
        float width;
        Lines lines;
    };
    // Width 0 turns wrapping off, and empty text still gives one empty line. A line may fill the
    // width exactly: "abc  de" is 7 characters, or 35 pixels, and keeps both spaces. The space at
    // a break is dropped. The rest of a split word shares its line with the next word if both fit:
    // "ghi jk" takes 30 pixels and stays together, while "ghij kl" would take 35 and breaks.
    const Case cases[] = {
        {"", 30, {""}},
        {"abc def", 0, {"abc def"}},
        {"abc  de", 35, {"abc  de"}},
        {"abc def", 30, {"abc", "def"}},
        {"ab cd ef gh", 30, {"ab cd", "ef gh"}},
        {"abc\ndef", 100, {"abc", "def"}},
        {"abc\n\ndef", 100, {"abc", "", "def"}},
        {"abcdefghij", 30, {"abcdef", "ghij"}},
        {"abcdefghij kl", 30, {"abcdef", "ghij", "kl"}},
        {"abcdefghi jk", 30, {"abcdef", "ghi jk"}},
        // A character wider than the line still makes progress.
        {"abc", 2, {"a", "b", "c"}},
        // Two-byte characters are never split.
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 10, {"\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(metrics.WrapLines(c.text, font, c.width), c.lines);
    }
}

TEST(FontMetricsTest, TrueTypeMetricsMeasureTheFont) {
    const TrueTypeFonts fonts;
    const FontSpec regular{20, FontStyle::Normal};
    const FontSpec bold{20, FontStyle::Bold};
    EXPECT_EQ(fonts.MeasureWidth("", regular), 0);
    EXPECT_GT(fonts.MeasureWidth("WWWW", regular), fonts.MeasureWidth("iiii", regular));
    EXPECT_GT(fonts.MeasureWidth("Tower", bold), fonts.MeasureWidth("Tower", regular));
    // Doubling the size should about double the width; 1.8 leaves some slack.
    EXPECT_GT(fonts.MeasureWidth("Tower", FontSpec{40}), 1.8f * fonts.MeasureWidth("Tower", regular));
    EXPECT_GE(fonts.LineHeight(regular), 20);
    EXPECT_LT(fonts.LineHeight(regular), 30);
    EXPECT_GT(fonts.Ascent(regular), 10);
    EXPECT_LT(fonts.Ascent(regular), fonts.LineHeight(regular));

    // Wrapped lines fit, as measured by the same font.
    const auto lines = fonts.WrapLines("the quick brown fox jumps over the lazy dog", regular, 120);
    // Makes sure the text really wrapped, so that the width check below covers several lines.
    EXPECT_GT(lines.size(), 2u);
    for (const auto& line : lines) EXPECT_LE(fonts.MeasureWidth(line, regular), 120) << line;

    const Image glyphs = fonts.Rasterize("Tower", regular);
    EXPECT_NEAR(glyphs.width(), fonts.MeasureWidth("Tower", regular), 2);
    EXPECT_NEAR(glyphs.height(), fonts.LineHeight(regular), 2);
    EXPECT_TRUE(fonts.Rasterize("", regular).empty());
}

// The constructor itself throws, so a bad path shows up before any text is measured.
TEST(FontMetricsTest, MissingFontsAreReported) { EXPECT_THROW(TrueTypeFonts("/nonexistent"), FileNotFoundException); }

TEST(TextLayoutTest, AlignsLinesInTheRectangle) {
    // Size 10: 5 pixels a character, lines 12.5 pixels tall.
    const FixedFontMetrics metrics;
    const Rect rect{100, 200, 50, 100};
    struct Case {
        TextAnchor anchor;
        Vector2 first;
        Vector2 second;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, {100, 300}, {100, 287.5f}},
        {TextAnchor::MiddleCenter, {110, 262.5f}, {115, 250}},
        {TextAnchor::LowerRight, {120, 225}, {130, 212.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const UiText text = LayoutText(metrics, "abcdef ghij", FontSpec{10}, Color::white(), rect, c.anchor);
        ASSERT_EQ(text.runs.size(), 2u);
        EXPECT_EQ(text.runs[0].text, "abcdef");
        EXPECT_EQ(text.runs[0].position, c.first);
        EXPECT_EQ(text.runs[1].position, c.second);
        // The pivot stays at the rectangle's centre whatever the anchor.
        EXPECT_EQ(text.pivot, rect.center());
    }
}

}  // namespace
}  // namespace Platform::Render
