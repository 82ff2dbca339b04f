#pragma once

// Numbers as the original runtime writes and reads them, in its invariant culture ("." decimal point, ","
// between groups of three digits).
//
// Patterns are the runtime's: a letter with up to two digits is a standard pattern ("N2", "F0", "D2", "P0",
// "G", "R", "E3", "X8", "C"), anything else a custom one built of "0" (a digit always written), "#" (a digit
// written when significant), ".", "," (groups, or a division by 1000 right before the point), "%", quoted
// literals and "\" escapes, with up to three sections "positive;negative;zero". An empty pattern is "G".
//
// Floating values are rounded in two steps, as the runtime does: first to 7 significant digits (float) or 15
// (double), then that decimal text to the pattern, halves away from zero. So 1.005f with "0.00" gives "1.01" and
// 2.675 with "0.00" gives "2.68", though their binary values lie just below the half. A value that rounds to zero
// loses its sign ("0.00", not "-0.00"). NaN and the infinities are "NaN", "Infinity" and "-Infinity" whatever the
// pattern.
//
// An unknown standard letter, or "D" or "X" for a floating value, or "R" for an integer, is a FormatException.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Platform {

// The integer types that are numbers: not bool, and not the character types (char is a character).
template <class T>
concept IntegerNumber =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

namespace detail {
void AppendSigned(std::string& out, std::int64_t value, int bytes, std::string_view pattern);
void AppendUnsigned(std::string& out, std::uint64_t value, int bytes, std::string_view pattern);
}  // namespace detail

// The default text: "G". A float keeps up to 7 significant digits, a double up to 15, trailing zeros dropped; the
// exponent form starts where the digits run out ("1E+07" for 1e7f, "1E+15" for 1e15) and below 0.0001
// ("1E-05").
std::string ToString(float value);
std::string ToString(double value);
template <IntegerNumber T>
std::string ToString(T value);

std::string ToString(float value, std::string_view pattern);
std::string ToString(double value, std::string_view pattern);
template <IntegerNumber T>
std::string ToString(T value, std::string_view pattern);

// The same, appended to `out`.
void AppendNumber(std::string& out, float value, std::string_view pattern = {});
void AppendNumber(std::string& out, double value, std::string_view pattern = {});
template <IntegerNumber T>
void AppendNumber(std::string& out, T value, std::string_view pattern = {});

// Invariant reading. Surrounding white space (tab to carriage return, space) is allowed; so are a leading sign
// and, for floating values, a decimal point, an exponent, "," between integer digits, "Infinity", "-Infinity"
// and "NaN". Anything else, and a value out of the type's range, gives nothing; reading never throws.
std::optional<float> TryParseFloat(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);
std::optional<int> TryParseInt(std::string_view text);
std::optional<std::int64_t> TryParseLong(std::string_view text);

template <IntegerNumber T>
void AppendNumber(std::string& out, T value, std::string_view pattern) {
    if constexpr (std::is_signed_v<T>)
        detail::AppendSigned(out, value, sizeof(T), pattern);
    else
        detail::AppendUnsigned(out, value, sizeof(T), pattern);
}

template <IntegerNumber T>
std::string ToString(T value, std::string_view pattern) {
    std::string out;
    AppendNumber(out, value, pattern);
    return out;
}

template <IntegerNumber T>
std::string ToString(T value) {
    return ToString(value, {});
}

}  // namespace Platform
