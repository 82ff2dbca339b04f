/*
 * Turns marked-up text into styled spans in one pass. Run collects plain characters in pending_
 * and offers each bracketed piece to Apply; a recognised tag goes through Change, which flushes
 * the pending text under the old style before altering it, and a refused one is kept as text.
 * Colours and sizes are stacks, bold is a depth counter and the link is a single index.
 */
#include "platform/engine/ui/RichTextMarkup.h"

#include <charconv>
#include <cmath>

#include "platform/base/Text.h"

namespace Platform {

namespace {

// Strips one matching pair of quotes; a lone quote or a mismatched pair is left as it is.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<float> ParseNumber(std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number, so "30px" is refused rather than read as 30.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

class Parser {
public:
    Parser(float baseSize, bool readLinks) : readLinks_(readLinks) { sizes_.push_back(baseSize); }

    RichTextMarkup Run(std::string_view text) {
        // The next '>' serves every '<' before it, so a text of many '<' is read once rather than once per '<'.
        std::size_t close = 0;
        for (std::size_t i = 0; i < text.size();) {
            if (text[i] == '<') {
                // Searches again only once the last '>' lies behind; when none is left, npos stays
                // and ends the searching.
                if (close <= i) close = text.find('>', i + 1);
                if (close != std::string_view::npos) {
                    const std::string_view tag = text.substr(i + 1, close - i - 1);
                    // A piece holding another '<' is not a tag: in "a < b <b>" the first '<'
                    // becomes text and the second opens the tag.
                    if (tag.find('<') == std::string_view::npos && Apply(tag)) {
                        i = close + 1;
                        continue;
                    }
                }
            }
            pending_ += text[i++];
        }
        Flush();
        return std::move(markup_);
    }

private:
    void Flush() {
        if (pending_.empty()) return;
        TextSpan span{std::move(pending_), bold_ > 0, colors_.empty() ? std::nullopt : std::optional(colors_.back()),
                      sizes_.back(), link_};
        pending_.clear();
        // Tags that cancel out leave the style unchanged, so "a<b></b>b" yields one span "ab".
        if (!markup_.spans.empty()) {
            TextSpan& last = markup_.spans.back();
            if (last.bold == span.bold && last.color == span.color && last.size == span.size &&
                last.link == span.link) {
                last.text += span.text;
                return;
            }
        }
        markup_.spans.push_back(std::move(span));
    }

    // Applies the tag when it is one; the text before it belongs to the style it ends.
    bool Apply(std::string_view tag) {
        const std::size_t equals = tag.find('=');
        const std::string name = ToLowerAscii(tag.substr(0, equals));
        const std::optional<std::string_view> value =
            equals == std::string_view::npos ? std::nullopt : std::optional(Unquote(tag.substr(equals + 1)));
        if (!value) {
            if (name == "b") return Change([&] { ++bold_; });
            if (name == "/b") return bold_ > 0 && Change([&] { --bold_; });
            if (name == "/color") return !colors_.empty() && Change([&] { colors_.pop_back(); });
            // The base size is never popped, so sizes_.back() is valid throughout.
            if (name == "/size") return sizes_.size() > 1 && Change([&] { sizes_.pop_back(); });
            // Links are not stacked: closing an inner link does not bring the outer one back.
            if (name == "/link") return readLinks_ && link_ >= 0 && Change([&] { link_ = -1; });
            return false;
        }
        if (name == "color") {
            const auto color = Color::TryParseHtmlString(*value);
            return color && Change([&] { colors_.push_back(*color); });
        }
        if (name == "size") {
            const auto size = ParseSize(*value);
            return size && Change([&] { sizes_.push_back(*size); });
        }
        if (name == "link" && readLinks_) {
            return Change([&] {
                // The index is taken before the append, so it names the new entry; a repeated id
                // gets an entry of its own.
                link_ = static_cast<int>(markup_.linkIds.size());
                markup_.linkIds.emplace_back(*value);
            });
        }
        return false;
    }

    // Relative values build on the innermost open size: from 30, "150%" gives 45, and "50%" inside
    // that gives 22.5.
    std::optional<float> ParseSize(std::string_view value) const {
        const float current = sizes_.back();
        std::optional<float> size;
        if (!value.empty() && value.back() == '%') {
            const auto percent = ParseNumber(value.substr(0, value.size() - 1));
            if (percent) size = current * *percent / 100;
        } else if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
            // The sign is cut off first because from_chars does not accept a leading '+'.
            const auto step = ParseNumber(value.substr(1));
            if (step) size = value.front() == '+' ? current + *step : current - *step;
        } else {
            size = ParseNumber(value);
        }
        // Zero, negative, NaN and infinite sizes are refused, which leaves the tag as text: "-40"
        // at size 30 would give -10.
        if (!size || !(*size > 0) || !std::isfinite(*size)) return std::nullopt;
        return size;
    }

    // Returns true so that it can end the conditions in Apply; a tag refused before it neither
    // splits the span nor changes the style.
    template <class F>
    bool Change(F change) {
        Flush();
        change();
        return true;
    }

    bool readLinks_;
    RichTextMarkup markup_;
    std::string pending_;
    int bold_ = 0;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    int link_ = -1;
};

}  // namespace

RichTextMarkup ParseRichText(std::string_view text, float baseSize, bool readLinks) {
    return Parser(baseSize, readLinks).Run(text);
}

}  // namespace Platform
