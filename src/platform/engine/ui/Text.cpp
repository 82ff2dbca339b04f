/*
 * Turns a label's string into positioned runs and answers questions about them. Build gets style
 * spans from the markup, has LineBreaker cut them into lines of measured pieces, then places those
 * lines by the alignment and joins neighbouring pieces of a span into runs. CurrentLayout caches
 * the result under a key of its inputs, and the accessors, the link lookup and the preferred
 * height read that cache. The preferred width comes from a separate, unwrapped layout.
 */
#include "platform/engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RichTextMarkup.h"
#include "platform/render/scene/SceneRenderer.h"

namespace Platform {

namespace {

// The largest float below INT_MAX.
constexpr float kLargestFontSize = 2147483520.0f;

// Words and spaces of a span are kept in separate pieces, so that the blanks at a wrap can be
// dropped whole, together with their width.
struct Piece {
    int span = 0;
    std::string text;
    float width = 0;
    bool space = false;
};

// hasWord turns true with the first text that is not a space. Wrapping requires it, so an empty or
// merely indented line is not broken again.
struct Line {
    std::vector<Piece> pieces;
    float width = 0;
    bool hasWord = false;
};

// Keeps references to the metrics and fonts, which must outlive it, and reads fonts by span index,
// so there must be one per span. Break moves the lines out, so an instance serves one call.
class LineBreaker {
public:
    LineBreaker(const Render::IFontMetrics& metrics, const std::vector<Render::FontSpec>& fonts, float maxWidth)
        : metrics_(metrics), fonts_(fonts), maxWidth_(maxWidth) {}

    std::vector<Line> Break(const std::vector<TextSpan>& spans) {
        struct Atom {
            int span;
            std::string_view text;
            char kind;  // 'w'ord, 's'pace, 'n'ewline
        };
        std::vector<Atom> atoms;
        for (std::size_t s = 0; s < spans.size(); ++s) {
            const std::string_view text = spans[s].text;
            for (std::size_t i = 0; i < text.size();) {
                const char c = text[i];
                const char kind = c == '\n' ? 'n' : (c == ' ' || c == '\t') ? 's' : 'w';
                std::size_t j = i + 1;
                // A newline stands alone, while other atoms extend over characters of the same
                // kind: "ab  c\n\n" gives the word "ab", one atom of two spaces, the word "c" and
                // two newlines.
                if (kind != 'n') {
                    while (j < text.size() && text[j] != '\n' &&
                           ((text[j] == ' ' || text[j] == '\t') == (kind == 's'))) {
                        ++j;
                    }
                }
                atoms.push_back({static_cast<int>(s), text.substr(i, j - i), kind});
                i = j;
            }
        }
        // Empty text has no lines and so no height, whereas a single "\n" gives two empty lines.
        if (atoms.empty()) return {};
        lines_.emplace_back();
        for (std::size_t i = 0; i < atoms.size();) {
            const Atom& atom = atoms[i];
            if (atom.kind == 'n') {
                lines_.emplace_back();
                ++i;
                continue;
            }
            if (atom.kind == 's') {
                Add(atom.span, atom.text, true);
                ++i;
                continue;
            }
            // A word may run over several spans ("he<b>llo</b>").
            std::size_t end = i;
            // The parts are summed before any is placed, so that a word with several styles wraps
            // as a unit.
            float width = 0;
            while (end < atoms.size() && atoms[end].kind == 'w') {
                width += Measure(atoms[end].span, atoms[end].text);
                ++end;
            }
            if (Wraps() && lines_.back().hasWord && lines_.back().width + width > maxWidth_) NewLine();
            // Measured again because NewLine may have just emptied the line. With a limit of 100,
            // a 40 wide word after 70 of text moves down and fits, but a 120 wide word does not
            // fit there either and is split.
            const bool fits = !Wraps() || lines_.back().width + width <= maxWidth_;
            for (; i < end; ++i) {
                if (fits) {
                    Add(atoms[i].span, atoms[i].text, false);
                } else {
                    AddByCharacters(atoms[i].span, atoms[i].text);
                }
            }
        }
        return std::move(lines_);
    }

private:
    // A zero, negative or non-finite width turns wrapping off; Build passes 0 for that purpose.
    bool Wraps() const { return maxWidth_ > 0 && std::isfinite(maxWidth_); }

    float Measure(int span, std::string_view text) const {
        return metrics_.MeasureWidth(text, fonts_[static_cast<std::size_t>(span)]);
    }

    void Add(int span, std::string_view text, bool space) {
        Line& line = lines_.back();
        const float width = Measure(span, text);
        if (!line.pieces.empty() && line.pieces.back().span == span && line.pieces.back().space == space) {
            line.pieces.back().text += text;
            line.pieces.back().width += width;
        } else {
            line.pieces.push_back({span, std::string(text), width, space});
        }
        line.width += width;
        line.hasWord = line.hasWord || !space;
    }

    // A word wider than a line breaks between characters.
    void AddByCharacters(int span, std::string_view word) {
        for (std::size_t pos = 0; pos < word.size();) {
            const std::size_t start = pos;
            // Decoding moves pos past a whole character, so a multi-byte sequence is not cut in
            // two.
            DecodeUtf8(word, pos);
            const std::string_view character = word.substr(start, pos - start);
            // Requiring hasWord puts at least one character on a line, even one wider than the
            // limit. With a limit of 25, five characters 10 wide break into two, two and one.
            if (lines_.back().hasWord && lines_.back().width + Measure(span, character) > maxWidth_) NewLine();
            Add(span, character, false);
        }
    }

    // Spaces at a wrap are dropped.
    void NewLine() {
        Line& line = lines_.back();
        // Trailing blanks would shift centred and right-aligned text. Lines ended by a newline
        // character do not pass through here and keep theirs.
        while (!line.pieces.empty() && line.pieces.back().space) {
            line.width -= line.pieces.back().width;
            line.pieces.pop_back();
        }
        lines_.emplace_back();
    }

    const Render::IFontMetrics& metrics_;
    const std::vector<Render::FontSpec>& fonts_;
    float maxWidth_;
    std::vector<Line> lines_;
};

}  // namespace

const TextBase::Layout& TextBase::CurrentLayout() const {
    const Render::IFontMetrics& metrics = Render::CurrentFontMetrics();
    const RectTransform* rt = rectTransform();
    const Rect rect = rt ? rt->rect() : Rect();
    // The setters just store their values; comparing the key is what notices a change, including a
    // resized rectangle or other metrics. A rebuild overwrites layout_, so references into an
    // earlier result do not survive it.
    LayoutKey key{text_, fontSize_, fontStyle_, alignment_, wordWrap_, richText_, color(), rect, &metrics};
    if (!key_ || !(*key_ == key)) {
        layout_ = Build(metrics, rect, wordWrap_);
        key_ = std::move(key);
    }
    return layout_;
}

TextBase::Layout TextBase::Build(const Render::IFontMetrics& metrics, const Rect& rect, bool wrap) const {
    const float baseSize = static_cast<float>(std::max(fontSize_, 1));
    RichTextMarkup markup;
    if (richText_) {
        markup = ParseRichText(text_, baseSize, readLinks_);
    } else if (!text_.empty()) {
        markup.spans.push_back({text_, false, std::nullopt, baseSize, -1});
    }
    // Runs parallel to markup.spans: a piece's span index reads both.
    std::vector<Render::FontSpec> fonts;
    for (const TextSpan& span : markup.spans) {
        const bool bold = span.bold || fontStyle_ == FontStyle::Bold;
        // A size beyond an int (from markup such as <size=1e20>) is the largest one rather than a wrapped value.
        const float size = std::min(span.size, kLargestFontSize);
        fonts.push_back({std::max(1, static_cast<int>(std::lround(size))), bold ? FontStyle::Bold : FontStyle::Normal});
    }
    const std::vector<Line> lines = LineBreaker(metrics, fonts, wrap ? rect.width : 0).Break(markup.spans);

    Layout layout;
    layout.links = std::move(markup.linkIds);
    const auto index = static_cast<int>(alignment_);
    // The alignment's value is read as a cell of a grid three wide, so this depends on the enum's
    // order. Value 5 is column 2, row 1, giving 1 and 0.5: right-aligned, halfway down.
    const float alignX = static_cast<float>(index % 3) * 0.5f, alignY = static_cast<float>(index / 3) * 0.5f;
    const Render::FontSpec baseFont{static_cast<int>(baseSize), fontStyle_};

    struct LineBox {
        // top is the distance down from the top of the text block, and ascent is the largest on
        // the line, which gives its styles a common baseline.
        float top, ascent;
    };
    std::vector<LineBox> boxes;
    float height = 0;
    for (const Line& line : lines) {
        float lineHeight = 0, ascent = 0;
        for (const Piece& piece : line.pieces) {
            const auto& font = fonts[static_cast<std::size_t>(piece.span)];
            lineHeight = std::max(lineHeight, metrics.LineHeight(font));
            ascent = std::max(ascent, metrics.Ascent(font));
        }
        // With no piece to measure, a blank line takes its height from the label's own font.
        if (line.pieces.empty()) {
            lineHeight = metrics.LineHeight(baseFont);
            ascent = metrics.Ascent(baseFont);
        }
        boxes.push_back({height, ascent});
        height += lineHeight;
        layout.width = std::max(layout.width, line.width);
    }
    layout.height = height;

    // With y up, the block starts below yMax by its share of the free height: 40 of text centred
    // in 100 starts 30 down. Text taller than the rectangle makes that share negative and sticks
    // out above.
    const float top = rect.yMax() - (rect.height - height) * alignY;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float x = rect.xMin() + (rect.width - line.width) * alignX;
        const float baseline = top - boxes[l].top - boxes[l].ascent;
        const std::size_t first = layout.runs.size();
        for (const Piece& piece : line.pieces) {
            // Comparing with first keeps a span that continues from the line above from extending
            // that line's run, whose box lies elsewhere.
            if (layout.runs.size() > first && layout.runs.back().span == piece.span) {
                TextRunLayout& run = layout.runs.back();
                run.text += piece.text;
                run.box.width += piece.width;
                x += piece.width;
                continue;
            }
            const TextSpan& span = markup.spans[static_cast<std::size_t>(piece.span)];
            const Render::FontSpec& font = fonts[static_cast<std::size_t>(piece.span)];
            const float lineHeight = metrics.LineHeight(font);
            // The box hangs from this font's own ascent, so small text beside large text gets a
            // lower top on the same baseline.
            const float boxTop = baseline + metrics.Ascent(font);
            layout.runs.push_back({piece.text, font, span.color.value_or(color()), span.link,
                                   Rect(x, boxTop - lineHeight, piece.width, lineHeight), baseline, piece.span});
            x += piece.width;
        }
    }
    return layout;
}

const std::vector<TextRunLayout>& TextBase::runs() const { return CurrentLayout().runs; }

const std::vector<std::string>& TextBase::links() const { return CurrentLayout().links; }

Color TextBase::DrawColorOf(const TextRunLayout& run) const {
    Color c = run.color * tint();
    // Applied on request and left out of the cached layout, so a fading group does not force a new
    // one.
    c.a *= CanvasGroup::AlphaOf(*gameObject());
    return c;
}

std::optional<std::string> TextBase::FindIntersectingLink(Vector2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    const auto local = rt ? rt->ScreenPointToLocalPoint(screenPoint) : std::nullopt;
    if (!local) return std::nullopt;
    const Layout& layout = CurrentLayout();
    for (const TextRunLayout& run : layout.runs) {
        // A link broken over lines or styles has several runs with the same index, and a hit on
        // any of them finds it.
        if (run.link >= 0 && run.box.Contains(*local)) return layout.links[static_cast<std::size_t>(run.link)];
    }
    return std::nullopt;
}

float TextBase::preferredWidth() const {
    const RectTransform* rt = rectTransform();
    // Bypasses the cache and lays the text out anew at each call.
    return Build(Render::CurrentFontMetrics(), rt ? rt->rect() : Rect(), false).width;
}

float TextBase::preferredHeight() const { return CurrentLayout().height; }

}  // namespace Platform
