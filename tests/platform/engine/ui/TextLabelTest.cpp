/*
 * Follows text from markup to the screen: ParseRichText turns tags into styled spans, labels lay
 * these out as runs with boxes and baselines, and a screen point is matched to the link under it.
 * The parser tests need no engine and compare spans against a table. The label tests build a label
 * on a canvas and read its runs, with numbers that rest on the fixed headless metrics. Those runs
 * must follow later changes to alignment, wrapping or the rich text switch.
 */
#include <gtest/gtest.h>

#include "platform/engine/ui/RichTextMarkup.h"
#include "platform/engine/ui/Text.h"
#include "support/UiTest.h"

namespace Platform {
namespace {

using Testing::UiTest;

// A span as the tables write it: text, bold, colour ("" for the label's), size, link.
struct Expected {
    const char* text;
    bool bold;
    const char* color;
    float size;
    // Index into the link ids, which are listed in the order the links open; -1 is text outside a
    // link.
    int link;
};

struct MarkupCase {
    const char* markup;
    std::vector<Expected> spans;
    std::vector<std::string> links;
};

// Parsed with a base size of 20. Relative sizes work on the enclosing one: 30, then 30 + 5 = 35,
// then half of 35 = 17.5, and each closing tag goes back one level. Tags may overlap: closing bold
// leaves the colour opened inside it in force. Links do not nest: a second one ends the first, and
// one closing tag leaves no link open. A pair with nothing in it yields no span.
const MarkupCase kMarkups[] = {
    {"plain", {{"plain", false, "", 20, -1}}, {}},
    {"a <b>bold</b> word", {{"a ", false, "", 20, -1}, {"bold", true, "", 20, -1}, {" word", false, "", 20, -1}}, {}},
    {"<B>upper</B>", {{"upper", true, "", 20, -1}}, {}},
    {"<b><color=red>x</b>y</color>", {{"x", true, "#FF0000", 20, -1}, {"y", false, "#FF0000", 20, -1}}, {}},
    {"<color=#00FF0080>half</color>", {{"half", false, "#00FF0080", 20, -1}}, {}},
    {"<color=\"blue\">q</color>", {{"q", false, "#0000FF", 20, -1}}, {}},
    {"<size=30>a<size=+5>b<size=50%>c</size>d</size>e</size>f",
     {{"a", false, "", 30, -1},
      {"b", false, "", 35, -1},
      {"c", false, "", 17.5f, -1},
      {"d", false, "", 35, -1},
      {"e", false, "", 30, -1},
      {"f", false, "", 20, -1}},
     {}},
    {"see <link=\"terms\">the <b>terms</b></link> and <link=privacy>policy</link>",
     {{"see ", false, "", 20, -1},
      {"the ", false, "", 20, 0},
      {"terms", true, "", 20, 0},
      {" and ", false, "", 20, -1},
      {"policy", false, "", 20, 1}},
     {"terms", "privacy"}},
    {"<link=a>one<link=b>two</link>three",
     {{"one", false, "", 20, 0}, {"two", false, "", 20, 1}, {"three", false, "", 20, -1}},
     {"a", "b"}},
    // Malformed or unknown markup is text.
    {"a < b and c > d", {{"a < b and c > d", false, "", 20, -1}}, {}},
    {"<b", {{"<b", false, "", 20, -1}}, {}},
    {"</b>x", {{"</b>x", false, "", 20, -1}}, {}},
    {"<i>x</i>", {{"<i>x</i>", false, "", 20, -1}}, {}},
    {"<color=nope>x</color>", {{"<color=nope>x</color>", false, "", 20, -1}}, {}},
    {"<size=big>x", {{"<size=big>x", false, "", 20, -1}}, {}},
    {"<size=-30>x", {{"<size=-30>x", false, "", 20, -1}}, {}},
    {"<b >x", {{"<b >x", false, "", 20, -1}}, {}},
    {"<<b>x</b>", {{"<", false, "", 20, -1}, {"x", true, "", 20, -1}}, {}},
    {"<b></b>", {}, {}},
};

TEST(RichTextMarkupTest, ParsesTagsAndKeepsMalformedOnesAsText) {
    for (const auto& c : kMarkups) {
        SCOPED_TRACE(c.markup);
        const RichTextMarkup parsed = ParseRichText(c.markup, 20, true);
        // Has to be fatal, because the loop below indexes the parsed spans by the expected count.
        ASSERT_EQ(parsed.spans.size(), c.spans.size());
        for (std::size_t i = 0; i < c.spans.size(); ++i) {
            const TextSpan& span = parsed.spans[i];
            const Expected& want = c.spans[i];
            EXPECT_EQ(span.text, want.text) << i;
            EXPECT_EQ(span.bold, want.bold) << i;
            // An empty colour means the span must carry none of its own, which leaves the choice
            // to the label. The table's other colours must be parseable, since the result is
            // dereferenced unchecked.
            if (*want.color) {
                ASSERT_TRUE(span.color) << i;
                EXPECT_EQ(*span.color, *Color::TryParseHtmlString(want.color)) << i;
            } else {
                EXPECT_FALSE(span.color) << i;
            }
            EXPECT_FLOAT_EQ(span.size, want.size) << i;
            EXPECT_EQ(span.link, want.link) << i;
        }
        EXPECT_EQ(parsed.linkIds, c.links);
    }
}

TEST(RichTextMarkupTest, LinksAreTextWhereTheyAreNotRead) {
    // With links off, their tags stay in the text and join the following space in one span, while
    // bold is still read.
    const RichTextMarkup parsed = ParseRichText("<link=a>x</link> <b>y</b>", 10, false);
    ASSERT_EQ(parsed.spans.size(), 2u);
    EXPECT_EQ(parsed.spans[0].text, "<link=a>x</link> ");
    EXPECT_TRUE(parsed.spans[1].bold);
    EXPECT_TRUE(parsed.linkIds.empty());
}

class TextLabelTest : public UiTest {
protected:
    template <class T>
    T* MakeLabel(Vector2 size, std::string text) {
        Canvas* canvas = MakeCanvas();
        auto* label = MakeRect("Label", canvas->transform(), size)->gameObject()->AddComponent<T>();
        label->SetFontSize(20);
        label->SetText(std::move(text));
        return label;
    }
};

std::vector<std::string> RunTexts(const TextBase& label) {
    std::vector<std::string> texts;
    for (const auto& run : label.runs()) texts.push_back(run.text);
    return texts;
}

// Headless metrics: a character is half the size wide, a line 1.25 sizes tall, the baseline one size down.
TEST_F(TextLabelTest, WrapsBetweenWordsAndBreaksLongWords) {
    struct Case {
        const char* text;
        float width;
        bool wrap;
        std::vector<std::string> runs;
        // Tops count from the rectangle's centre with y upwards, so the first line of a rectangle
        // 100 tall starts at 50 and the next at 25.
        std::vector<float> runTops;
    };
    // A width of 100 holds 10 characters: "one two" fits, adding "three" does not, and the long
    // word breaks after its tenth letter. The empty line in "a\n\nb" makes no run but takes its
    // 25, so "b" starts at 0. In the last row the spaces at the break belong to neither run.
    const Case cases[] = {
        {"one two three", 100, true, {"one two", "three"}, {50, 25}},
        {"one two three", 100, false, {"one two three"}, {50}},
        {"abcdefghijkl", 100, true, {"abcdefghij", "kl"}, {50, 25}},
        {"a\n\nb", 100, true, {"a", "b"}, {50, 0}},
        {"one   two", 60, true, {"one", "two"}, {50, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Text* label = MakeLabel<Text>({c.width, 100}, c.text);
        label->SetWordWrap(c.wrap);
        EXPECT_EQ(RunTexts(*label), c.runs);
        // Bounded by both counts, since a failed comparison of the runs does not stop the test.
        for (std::size_t i = 0; i < c.runTops.size() && i < label->runs().size(); ++i) {
            EXPECT_FLOAT_EQ(label->runs()[i].box.yMax(), c.runTops[i]) << i;
        }
    }
}

TEST_F(TextLabelTest, AlignsTheLinesInTheRectangle) {
    struct Case {
        TextAnchor alignment;
        Vector2 topLeft;
    };
    // "abcd" is 40 wide and one line 25 tall, in a 100 x 100 rectangle about its centre.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {-50, 50}},       {TextAnchor::UpperCenter, {-20, 50}},
        {TextAnchor::MiddleRight, {10, 12.5f}},   {TextAnchor::LowerCenter, {-20, -25}},
        {TextAnchor::MiddleCenter, {-20, 12.5f}},
    };
    Text* label = MakeLabel<Text>({100, 100}, "abcd");
    for (const auto& c : cases) {
        // The same label is realigned each time, so its runs have to be laid out anew. For
        // MiddleRight the box starts at 50 - 40 = 10 and its top is half a line above the centre,
        // 12.5.
        label->SetAlignment(c.alignment);
        ASSERT_EQ(label->runs().size(), 1u);
        const Rect& box = label->runs()[0].box;
        EXPECT_FLOAT_EQ(box.xMin(), c.topLeft.x) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(box.yMax(), c.topLeft.y) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(box.width, 40);
    }
}

TEST_F(TextLabelTest, RunsKeepTheirStylesAndShareABaseline) {
    RichText* label = MakeLabel<RichText>({400, 100}, "ab<size=40><b>cd</b></size><color=red>e</color>");
    // The label's colour reaches only the runs without one of their own: "ab" turns blue, "e"
    // stays red.
    label->SetColor(Color::blue());
    const auto& runs = label->runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].font, (Render::FontSpec{40, FontStyle::Bold}));
    EXPECT_EQ(runs[0].color, Color::blue());
    EXPECT_EQ(runs[2].color, Color::red());
    EXPECT_FLOAT_EQ(runs[1].box.xMin(), runs[0].box.xMax());
    EXPECT_FLOAT_EQ(runs[0].baseline, runs[1].baseline);
    // The largest size on the line sets the baseline for all three runs: one size of 40 below the
    // top at 50. The line is 1.25 x 40 = 50 tall.
    EXPECT_FLOAT_EQ(runs[1].baseline, 50 - 40);
    EXPECT_FLOAT_EQ(label->preferredHeight(), 50);
    // Two characters at 10, two at 20 and one at 10.
    EXPECT_FLOAT_EQ(label->preferredWidth(), 20 + 40 + 10);
}

TEST_F(TextLabelTest, SizesBeyondAnIntAreTheLargest) {
    RichText* label = MakeLabel<RichText>({400, 100}, "<size=3e9>a</size><size=1e38>b");
    // 2147483520 is the largest float that fits an int; the next one up is 2 to the power of 31,
    // which would overflow the conversion.
    for (const auto& run : label->runs()) EXPECT_EQ(run.font.size, 2147483520) << run.text;
}

TEST_F(TextLabelTest, PlainTextShowsTagsWhenRichTextIsOff) {
    Text* label = MakeLabel<Text>({400, 100}, "<b>x</b>");
    // Tags are read by default; switching that off must lay the label out again with the tags as
    // ordinary characters.
    EXPECT_EQ(RunTexts(*label), (std::vector<std::string>{"x"}));
    label->SetRichText(false);
    EXPECT_EQ(RunTexts(*label), (std::vector<std::string>{"<b>x</b>"}));
    EXPECT_EQ(label->runs()[0].font.style, FontStyle::Normal);
}

TEST_F(TextLabelTest, FindsTheLinkUnderAScreenPoint) {
    RichText* label =
        MakeLabel<RichText>({200, 100}, "go <link=\"https://a.example\">here</link> or <link=b>there</link>");
    // The canvas is the whole 1080 x 1920 screen; the label's rectangle starts at x 440, its first line's box at
    // y 1010 (top) down to 985.
    const auto& runs = label->runs();
    ASSERT_EQ(runs.size(), 4u);
    struct Case {
        Vector2 point;
        std::optional<std::string> link;
    };
    // From the left edge "go " covers 0 to 30, "here" 30 to 70, " or " 70 to 110 and "there" 110
    // to 160. So 69 is still on the first link and 75 is past it, and a height of 980 lies below
    // the line.
    const Case cases[] = {
        {{440 + 5, 1000}, std::nullopt},
        {{440 + 35, 1000}, "https://a.example"},
        {{440 + 69, 1000}, "https://a.example"},
        {{440 + 75, 1000}, std::nullopt},
        {{440 + 115, 1000}, "b"},
        {{440 + 115, 980}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(label->FindIntersectingLink(c.point), c.link) << c.point.x << ", " << c.point.y;
    }
    // Doubling about the centre at (540, 960) puts this point at (-50, 45) in the label, 50 from
    // its left edge and so on the first link. Unscaled, it would lie at the very left edge and
    // above the label.
    label->transform()->SetLocalScale({2, 2, 1});
    EXPECT_EQ(label->FindIntersectingLink({440, 1050}), "https://a.example");
}

// A label lying over other graphics therefore does not take the pointer from them unless it is
// made a target.
TEST_F(TextLabelTest, LabelsAreNotRaycastTargetsByDefault) {
    EXPECT_FALSE(MakeLabel<Text>({10, 10}, "x")->raycastTarget());
    EXPECT_FALSE(MakeLabel<RichText>({10, 10}, "x")->raycastTarget());
}

}  // namespace
}  // namespace Platform
