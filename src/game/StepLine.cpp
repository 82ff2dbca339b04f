/*
 * Turns a ring's description into one line of text and back. Writer and reader go through the
 * fields in the same fixed order, with to_chars and from_chars for the numbers, so a float that
 * was written reads back as the same value. Reading is strict: one bad or missing field rejects
 * the whole line.
 */
#include "game/StepLine.h"

#include <charconv>
#include <system_error>
#include <vector>

namespace TowerGame {

namespace {

template <class T>
void AppendNumber(std::string& text, T value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, error == std::errc() ? end : buffer);
}

void AppendColor(std::string& text, const std::array<int, 3>& color) {
    AppendNumber(text, color[0]);
    text += '_';
    AppendNumber(text, color[1]);
    text += '_';
    AppendNumber(text, color[2]);
}

template <class T>
bool ReadNumber(std::string_view text, T& into) {
    // The number must fill its whole field: "12x" stops before the x and fails, and an empty field
    // fails too.
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, into);
    return error == std::errc() && stop == end;
}

bool ReadColor(std::string_view text, std::array<int, 3>& into) {
    for (std::size_t i = 0; i < into.size(); ++i) {
        const auto underscore = text.find('_');
        // An underscore must follow the first two parts and not the third: "1_2" fails at i = 1,
        // "1_2_3_4" at i = 2.
        if ((underscore == std::string_view::npos) != (i + 1 == into.size())) return false;
        if (!ReadNumber(text.substr(0, underscore), into[i])) return false;
        if (underscore != std::string_view::npos) text.remove_prefix(underscore + 1);
    }
    return true;
}

}  // namespace

void AppendStepLine(std::string& text, const StepLine& line) {
    AppendNumber(text, line.rotationSpeed);
    text += '/';
    AppendNumber(text, line.angle);
    text += '/';
    AppendNumber(text, line.pattern);
    text += '/';
    AppendColor(text, line.normalColor);
    text += '/';
    AppendColor(text, line.obstacleColor);
    text += '/';
    AppendNumber(text, line.scaleX);
    text += '/';
    AppendNumber(text, line.scaleZ);
    text += '/';
    text += line.layout;
    text += '/';
}

std::optional<StepLine> ParseStepLine(std::string_view text) {
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        const auto slash = text.find('/');
        // A slash ends each field rather than parting two, so text after the last slash is an
        // error. Empty text yields no fields and fails the count below.
        if (slash == std::string_view::npos) return std::nullopt;
        fields.push_back(text.substr(0, slash));
        text.remove_prefix(slash + 1);
    }
    if (fields.size() != 8) return std::nullopt;
    StepLine line;
    if (!ReadNumber(fields[0], line.rotationSpeed) || !ReadNumber(fields[1], line.angle) ||
        !ReadNumber(fields[2], line.pattern) || !ReadColor(fields[3], line.normalColor) ||
        !ReadColor(fields[4], line.obstacleColor) || !ReadNumber(fields[5], line.scaleX) ||
        !ReadNumber(fields[6], line.scaleZ)) {
        return std::nullopt;
    }
    // An empty layout passes this check; matching its length to the number of pieces is left to
    // the caller.
    for (const char c : fields[7]) {
        if (c != '0' && c != '1') return std::nullopt;
    }
    line.layout = std::string(fields[7]);
    return line;
}

}  // namespace TowerGame
