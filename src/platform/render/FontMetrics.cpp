/*
 * Breaks text into lines that fit a width and supplies the fixed-size metrics. WrapLines cuts the
 * text at newlines and hands each paragraph to WrapParagraph, which gathers words greedily and
 * turns to BreakWord for a word wider than a line. All three append to one shared list of lines,
 * and widths come from the virtual MeasureWidth, so wrapping follows whichever metrics it is
 * called on.
 */
#include "platform/render/FontMetrics.h"

#include "platform/base/Text.h"

namespace Platform::Render {

namespace {

struct Word {
    std::size_t begin;
    std::size_t end;
};

// Breaks one overlong word into pieces that fit, at least one character each.
void BreakWord(const IFontMetrics& metrics, std::string_view word, const FontSpec& font, float maxWidth,
               std::vector<std::string>& lines) {
    std::size_t start = 0;
    while (start < word.size()) {
        std::size_t end = start;
        std::size_t pos = start;
        while (pos < word.size()) {
            std::size_t next = pos;
            DecodeUtf8(word, next);
            // The first character is accepted however wide it is; otherwise start would never
            // advance and the loop would not end. With characters 5 wide and maxWidth 12, "abcde"
            // becomes "ab", "cd", "e".
            if (end > start && metrics.MeasureWidth(word.substr(start, next - start), font) > maxWidth) break;
            end = pos = next;
        }
        lines.emplace_back(word.substr(start, end - start));
        start = end;
    }
}

void WrapParagraph(const IFontMetrics& metrics, std::string_view text, const FontSpec& font, float maxWidth,
                   std::vector<std::string>& lines) {
    // A paragraph that fits is kept verbatim, leading and trailing spaces included.
    if (maxWidth <= 0 || metrics.MeasureWidth(text, font) <= maxWidth) {
        lines.emplace_back(text);
        return;
    }
    std::vector<Word> words;
    for (std::size_t i = 0; i < text.size();) {
        while (i < text.size() && text[i] == ' ') ++i;
        const std::size_t begin = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > begin) words.push_back({begin, i});
    }
    // npos means that no line is open.
    std::size_t lineBegin = std::string_view::npos;
    std::size_t lineEnd = 0;
    for (const Word& w : words) {
        // Measures from the line's first word to the end of this one, so the spaces between them
        // count and are kept.
        if (lineBegin != std::string_view::npos &&
            metrics.MeasureWidth(text.substr(lineBegin, w.end - lineBegin), font) <= maxWidth) {
            lineEnd = w.end;
            continue;
        }
        if (lineBegin != std::string_view::npos) lines.emplace_back(text.substr(lineBegin, lineEnd - lineBegin));
        const std::string_view word = text.substr(w.begin, w.end - w.begin);
        if (metrics.MeasureWidth(word, font) <= maxWidth) {
            lineBegin = w.begin;
            lineEnd = w.end;
            continue;
        }
        BreakWord(metrics, word, font, maxWidth, lines);
        // The last piece of a broken word starts the next line, so that following words may join it.
        lineBegin = w.end - lines.back().size();
        lineEnd = w.end;
        lines.pop_back();
    }
    if (lineBegin != std::string_view::npos) lines.emplace_back(text.substr(lineBegin, lineEnd - lineBegin));
    // A paragraph of spaces too wide for the line has no words but still takes up one empty line.
    if (words.empty()) lines.emplace_back();
}

}  // namespace

std::vector<std::string> IFontMetrics::WrapLines(std::string_view text, const FontSpec& font, float maxWidth) const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = text.find('\n', start);
        const std::string_view paragraph =
            text.substr(start, newline == std::string_view::npos ? text.size() - start : newline - start);
        WrapParagraph(*this, paragraph, font, maxWidth, lines);
        // Tested after wrapping, so the text behind the last newline counts as well: "a\n" gives
        // "a" and an empty line.
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    return lines;
}

float FixedFontMetrics::MeasureWidth(std::string_view text, const FontSpec& font) const {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) DecodeUtf8(text, pos);
    // Counts decoded characters, not bytes: three characters at size 15 are 22.5 wide.
    return static_cast<float>(count) * static_cast<float>(font.size) / 2;
}

float FixedFontMetrics::LineHeight(const FontSpec& font) const { return static_cast<float>(font.size) * 1.25f; }

float FixedFontMetrics::Ascent(const FontSpec& font) const { return static_cast<float>(font.size); }

}  // namespace Platform::Render
