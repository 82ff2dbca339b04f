#pragma once

// The markup of text labels: <b>...</b>, <color=#RRGGBB>, <color=#RRGGBBAA> or <color=red>...</color>,
// <size=30>, <size=+4>, <size=-4> or <size=150%>...</size>, and, where links are read, <link="id">...</link>.
// Tag names are matched without regard to case; values may be quoted. Tags nest; each kind closes its own innermost
// tag, so <b><color=red>x</b>y</color> makes "x" bold and red and "y" red. A link inside a link ends the outer one.
// Anything else in angle brackets is text: an unknown or malformed tag, a value that does not parse, a closing tag
// that closes nothing, a '<' without its '>'. Tags left open run to the end.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"

namespace Platform {

struct TextSpan {
    std::string text;
    bool bold = false;
    // None: the label's colour.
    std::optional<Color> color;
    // In pixels per em.
    float size = 0;
    // Index into RichTextMarkup::linkIds, or -1.
    int link = -1;

    bool operator==(const TextSpan&) const = default;
};

struct RichTextMarkup {
    // Consecutive spans differ in style; none is empty.
    std::vector<TextSpan> spans;
    // In the order the links open.
    std::vector<std::string> linkIds;
};

RichTextMarkup ParseRichText(std::string_view text, float baseSize, bool readLinks);

}  // namespace Platform
