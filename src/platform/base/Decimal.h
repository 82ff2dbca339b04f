#pragma once

// The runtime's base-10 number: a 96-bit coefficient, a sign and a scale of 0 to 28 decimal places, so that 0.1
// is exact. The scale is kept as written ("5.00" stays "5.00", 1.5 + 1.5 is 3.0) and compares equal to fewer
// places. A result with more than 28 places, or a coefficient beyond 96 bits, is rounded half to even; when the
// integer part itself does not fit it is an OverflowException. Division keeps up to 28 places (1 / 3 is
// 0.3333333333333333333333333333); division and remainder by zero are a DivideByZeroException.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/Number.h"

namespace Platform {

class Decimal {
public:
    static constexpr int kMaxScale = 28;

    constexpr Decimal() noexcept = default;
    template <IntegerNumber I>
    constexpr Decimal(I value) noexcept {  // NOLINT: integers convert implicitly, as in the runtime
        std::uint64_t magnitude;
        if constexpr (std::is_signed_v<I>) {
            negative_ = value < 0;
            magnitude = negative_ ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        } else {
            magnitude = value;
        }
        lo_ = static_cast<std::uint32_t>(magnitude);
        mid_ = static_cast<std::uint32_t>(magnitude >> 32);
    }
    // The coefficient lo + mid * 2^32 + hi * 2^64 divided by 10^scale; ArgumentOutOfRangeException for a scale
    // beyond 28.
    Decimal(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool negative, int scale);

    // The invariant text: white space around it, a leading sign, digits with "," between groups of the integer
    // part, and a decimal point. No exponent, no "NaN" or "Infinity". More than 28 places are rounded; an integer
    // part beyond the range gives nothing.
    static std::optional<Decimal> TryParse(std::string_view text);
    // As TryParse; FormatException for text that is no number, OverflowException for one out of range.
    static Decimal Parse(std::string_view text);

    // Digits with the scale's places, "-" before a value other than zero: "5", "-0.50", "0.000".
    std::string ToString() const;

    int Scale() const noexcept { return scale_; }
    bool IsNegative() const noexcept { return negative_; }
    std::uint32_t Lo() const noexcept { return lo_; }
    std::uint32_t Mid() const noexcept { return mid_; }
    std::uint32_t Hi() const noexcept { return hi_; }
    bool IsZero() const noexcept { return lo_ == 0 && mid_ == 0 && hi_ == 0; }

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    // The remainder of the division truncated toward zero, with the sign of `a`.
    friend Decimal operator%(const Decimal& a, const Decimal& b);
    Decimal operator-() const noexcept;

    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept;
    friend bool operator==(const Decimal& a, const Decimal& b) noexcept { return (a <=> b) == 0; }

    // Equal values (1.0 and 1.00) hash alike.
    std::size_t Hash() const noexcept;

private:
    std::uint32_t lo_ = 0;
    std::uint32_t mid_ = 0;
    std::uint32_t hi_ = 0;
    std::uint8_t scale_ = 0;
    bool negative_ = false;

    friend struct DecimalAccess;
};

}  // namespace Platform

template <>
struct std::hash<Platform::Decimal> {
    std::size_t operator()(const Platform::Decimal& value) const noexcept { return value.Hash(); }
};
