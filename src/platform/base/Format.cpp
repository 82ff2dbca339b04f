/*
 * Expands composite formats in one pass over the format string. AppendFormatArgs copies literal
 * runs, parses a place holder into index, width and pattern, and passes the pattern to the chosen
 * argument, whose AppendTo dispatches on the stored kind. Text goes straight to the end of the
 * caller's string and is padded there afterwards. A FormatException can therefore leave the output
 * partly written.
 */
#include "platform/base/Format.h"

#include <charconv>

namespace Platform {
namespace {

[[noreturn]] void BadFormat() { throw FormatException("Input string was not in a correct format."); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The runtime stops reading an index or a width at this size; longer numbers are malformed.
constexpr std::size_t kNumberLimit = 1000000;

}  // namespace

namespace detail {

void AppendEnumPattern(std::string& out, std::uint64_t bits, bool isSigned, int bytes, std::string_view pattern) {
    if (pattern == "D" || pattern == "d") {
        // AppendEnum widened the value to 64 bits with sign extension, so casting back restores
        // negatives: -1 arrives as all one bits and becomes -1 again.
        if (isSigned)
            AppendSigned(out, static_cast<std::int64_t>(bits), bytes, {});
        else
            AppendUnsigned(out, bits, bytes, {});
    } else if (pattern == "X" || pattern == "x") {
        // Two digits per byte: "X8" for four bytes.
        char hex[4] = {pattern[0]};
        // The letter keeps its case and is followed by the digit count; eight bytes give "X16",
        // which fits. to_chars writes no terminator, so the length is taken from its end pointer.
        const char* end = std::to_chars(hex + 1, hex + sizeof hex, 2 * bytes).ptr;
        AppendUnsigned(out, bits, bytes, std::string_view(hex, static_cast<std::size_t>(end - hex)));
    } else {
        throw FormatException("Format String can be only \"G\", \"g\", \"X\", \"x\", \"F\", \"f\", \"D\" or \"d\".");
    }
}

}  // namespace detail

// kind_ tells which union member is live, so each case may read just its own. Text, char and bool
// ignore the pattern.
void FormatArg::AppendTo(std::string& out, std::string_view pattern) const {
    switch (kind_) {
        case Kind::Text: out.append(text_.data, text_.size); return;
        case Kind::Char: out += char_; return;
        case Kind::Bool: out += ToString(bool_); return;
        case Kind::Signed: detail::AppendSigned(out, signed_, bytes_, pattern); return;
        case Kind::Unsigned: detail::AppendUnsigned(out, unsigned_, bytes_, pattern); return;
        case Kind::Float: AppendNumber(out, float_, pattern); return;
        case Kind::Double: AppendNumber(out, double_, pattern); return;
        case Kind::Object: object_.append(out, object_.value, pattern); return;
    }
}

void AppendFormatArgs(std::string& out, std::string_view format, std::span<const FormatArg> args) {
    const std::size_t length = format.size();
    std::size_t pos = 0;
    for (;;) {
        std::size_t run = pos;
        while (pos < length) {
            const char c = format[pos];
            if (c == '}' || c == '{') {
                if (pos + 1 < length && format[pos + 1] == c) {
                    // Takes the run with the first brace of the pair and skips the second: "a{{b"
                    // appends "a{" and goes on at "b".
                    out.append(format.substr(run, pos + 1 - run));
                    pos += 2;
                    run = pos;
                    continue;
                }
                if (c == '}') BadFormat();
                break;
            }
            ++pos;
        }
        out.append(format.substr(run, pos - run));
        if (pos == length) return;

        ++pos;  // the opening brace
        // A digit must follow the brace at once, so "{}" and "{ 0}" are malformed.
        if (pos == length || !IsDigit(format[pos])) BadFormat();
        std::size_t index = 0;
        do {
            // Reading stops once the index reaches the limit, so it stays below ten million and
            // cannot overflow.
            index = index * 10 + static_cast<std::size_t>(format[pos] - '0');
            if (++pos == length) BadFormat();
        } while (IsDigit(format[pos]) && index < kNumberLimit);
        if (index >= args.size())
            throw FormatException(
                "Index (zero based) must be greater than or equal to zero and less than the size of the argument "
                "list.");

        while (pos < length && format[pos] == ' ') ++pos;
        bool leftAligned = false;
        std::size_t width = 0;
        if (pos < length && format[pos] == ',') {
            ++pos;
            while (pos < length && format[pos] == ' ') ++pos;
            if (pos == length) BadFormat();
            if (format[pos] == '-') {
                leftAligned = true;
                if (++pos == length) BadFormat();
            }
            if (!IsDigit(format[pos])) BadFormat();
            do {
                // Bounded like the index; a digit left unread after the limit fails the closing
                // brace check below.
                width = width * 10 + static_cast<std::size_t>(format[pos] - '0');
                if (++pos == length) BadFormat();
            } while (IsDigit(format[pos]) && width < kNumberLimit);
        }
        while (pos < length && format[pos] == ' ') ++pos;
        if (pos == length) BadFormat();

        std::string_view pattern;
        // Declared outside the pattern branch because pattern may view it until AppendTo has run.
        std::string unescaped;
        if (format[pos] == ':') {
            const std::size_t start = ++pos;
            bool escaped = false;
            for (;; ++pos) {
                if (pos == length) BadFormat();
                const char c = format[pos];
                if (c != '{' && c != '}') continue;
                // Doubled braces belong to the pattern, so "{0:N2}}}" has the pattern "N2}", while
                // "{0:N2}}" runs off the end and is malformed.
                if (pos + 1 < length && format[pos + 1] == c) {
                    escaped = true;
                    ++pos;
                    continue;
                }
                if (c == '{') BadFormat();
                break;
            }
            pattern = format.substr(start, pos - start);
            if (escaped) {
                for (std::size_t i = 0; i < pattern.size(); ++i) {
                    unescaped += pattern[i];
                    // Braces inside the pattern are known to come in pairs here, so the second one
                    // is skipped.
                    if (pattern[i] == '{' || pattern[i] == '}') ++i;
                }
                pattern = unescaped;
            }
        }
        if (format[pos] != '}') BadFormat();
        ++pos;

        const std::size_t start = out.size();
        args[index].AppendTo(out, pattern);
        if (width > 0) {
            // Only the text just added is measured, in UTF-16 units rather than bytes. For "{0,5}"
            // and 42 it is two units, so three spaces go in at start, ahead of the argument but
            // after earlier output.
            const std::size_t units = Utf16Length(std::string_view(out).substr(start));
            if (units < width) {
                if (leftAligned)
                    out.append(width - units, ' ');
                else
                    out.insert(start, width - units, ' ');
            }
        }
    }
}

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    AppendFormatArgs(out, format, args);
    return out;
}

}  // namespace Platform
