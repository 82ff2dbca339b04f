/*
 * Carries out base-10 arithmetic, parsing and printing by widening 96-bit coefficients to
 * arbitrary-precision integers, so intermediate results cannot overflow. An operator takes its
 * operands' coefficients through DecimalAccess, computes exactly or nearly so, and passes the
 * result with its scale to Fit, which rounds it back into 96 bits and 28 places or throws. Parsing
 * ends in the same step through TryFit, which reports failure instead of throwing. Zero never
 * carries a minus sign, and every path that builds a value here keeps that rule.
 */
#include "platform/base/Decimal.h"

#include <boost/multiprecision/cpp_int.hpp>

#include "platform/base/Exception.h"
#include "platform/base/Text.h"

namespace Platform {

using Integer = boost::multiprecision::cpp_int;

namespace {

// The largest 96-bit coefficient, 2^96 - 1, built once on first use.
const Integer& MaxCoefficient() {
    static const Integer max = (Integer(1) << 96) - 1;
    return max;
}

// The exponent must not be negative, since the cast would turn it into a huge power; callers pass
// a difference or count already known to be zero or more.
Integer PowerOfTen(int exponent) { return boost::multiprecision::pow(Integer(10), static_cast<unsigned>(exponent)); }

[[noreturn]] void ThrowOverflow() { throw OverflowException("Value was either too large or too small for a Decimal."); }

// The quotient of magnitude / divisor rounded half to even.
Integer DivideRounded(const Integer& magnitude, const Integer& divisor) {
    // Both arguments must be non-negative. Comparing twice the remainder with the divisor finds
    // the half without fractions: 25 / 10 is a tie on an even 2 and stays 2, while 35 / 10 is a
    // tie on an odd 3 and becomes 4.
    Integer quotient, remainder;
    boost::multiprecision::divide_qr(magnitude, divisor, quotient, remainder);
    const Integer twice = remainder * 2;
    if (twice > divisor || (twice == divisor && boost::multiprecision::bit_test(quotient, 0))) ++quotient;
    return quotient;
}

}  // namespace

// Friend of Decimal that reaches its private fields, which keeps the big-integer type out of the
// header.
struct DecimalAccess {
    static Integer Magnitude(const Decimal& value) {
        Integer magnitude = value.hi_;
        magnitude <<= 32;
        magnitude |= value.mid_;
        magnitude <<= 32;
        magnitude |= value.lo_;
        return magnitude;
    }

    static Integer Signed(const Decimal& value) {
        Integer magnitude = Magnitude(value);
        // The explicit Integer gives both branches one type, as negation alone may yield an
        // unevaluated expression.
        return value.negative_ ? Integer(-magnitude) : magnitude;
    }

    // Drops as few places as the scale limit and the 96 bits need, rounding once; fails when the integer part
    // does not fit.
    static std::optional<Decimal> TryFit(Integer magnitude, int scale, bool negative) {
        if (magnitude > MaxCoefficient() || scale > Decimal::kMaxScale) {
            int drop = scale > Decimal::kMaxScale ? scale - Decimal::kMaxScale : 0;
            for (;; ++drop) {
                // Dropping more than the scale would remove integer digits, so the value is out of
                // range.
                if (drop > scale) return std::nullopt;
                // Each attempt divides the original magnitude, not the last attempt's result.
                // Coefficient 146 losing two places gives 1; going through 15 would give 2.
                const Integer rounded = drop == 0 ? magnitude : DivideRounded(magnitude, PowerOfTen(drop));
                // Tested after rounding, because rounding up can itself carry past 96 bits.
                if (rounded <= MaxCoefficient()) {
                    magnitude = rounded;
                    scale -= drop;
                    break;
                }
            }
        }
        Decimal result;
        result.lo_ = static_cast<std::uint32_t>(magnitude & 0xFFFFFFFFu);
        result.mid_ = static_cast<std::uint32_t>((magnitude >> 32) & 0xFFFFFFFFu);
        result.hi_ = static_cast<std::uint32_t>((magnitude >> 64) & 0xFFFFFFFFu);
        result.scale_ = static_cast<std::uint8_t>(scale);
        // Tested on the rounded magnitude, so a tiny negative value that rounds to zero loses its
        // sign.
        result.negative_ = negative && magnitude != 0;
        return result;
    }

    static Decimal Fit(Integer magnitude, int scale, bool negative) {
        auto result = TryFit(std::move(magnitude), scale, negative);
        if (!result) ThrowOverflow();
        return *result;
    }

    static Decimal FitSigned(const Integer& value, int scale) {
        return Fit(value < 0 ? Integer(-value) : value, scale, value < 0);
    }

    // Both coefficients at the larger of the two scales.
    static int Align(const Decimal& a, const Decimal& b, Integer& left, Integer& right) {
        // For 1.5 and 0.25 the scale is 2 and the coefficients become 150 and 25. Scaling up loses
        // nothing, so sums, remainders and comparisons start from exact values.
        const int scale = std::max(a.scale_, b.scale_);
        left = Signed(a) * PowerOfTen(scale - a.scale_);
        right = Signed(b) * PowerOfTen(scale - b.scale_);
        return scale;
    }
};

Decimal::Decimal(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool negative, int scale)
    : lo_(lo), mid_(mid), hi_(hi) {
    if (scale < 0 || scale > kMaxScale)
        throw ArgumentOutOfRangeException("Decimal's scale value must be between 0 and 28, inclusive.");
    scale_ = static_cast<std::uint8_t>(scale);
    negative_ = negative && !IsZero();
}

namespace {

// Keeps malformed text apart from a number out of range, so that Parse can throw a different
// exception for each.
enum class Scan { Number, NoNumber, TooLarge };

// Sets the value only when it returns Number; otherwise the caller's empty optional stays empty.
Scan ScanNumber(std::string_view text, std::optional<Decimal>& value) {
    const std::string trimmed = Trim(text);
    std::string_view rest = trimmed;
    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    Integer magnitude;
    int scale = 0;
    bool digits = false;
    bool point = false;
    for (const char c : rest) {
        if (c >= '0' && c <= '9') {
            magnitude = magnitude * 10 + (c - '0');
            digits = true;
            if (point) ++scale;
        } else if (c == '.' && !point) {
            // The point needs no digit on either side, so "5." and ".5" are both read; the check
            // after the loop rejects a lone ".".
            point = true;
        } else if (c != ',' || point || !digits) {
            // A comma is skipped anywhere after the first digit and before the point. Group sizes
            // are not checked: "1,2,3" reads as 123.
            return Scan::NoNumber;
        }
    }
    if (!digits) return Scan::NoNumber;
    value = DecimalAccess::TryFit(std::move(magnitude), scale, negative);
    return value ? Scan::Number : Scan::TooLarge;
}

}  // namespace

std::optional<Decimal> Decimal::TryParse(std::string_view text) {
    std::optional<Decimal> value;
    ScanNumber(text, value);
    return value;
}

Decimal Decimal::Parse(std::string_view text) {
    std::optional<Decimal> value;
    switch (ScanNumber(text, value)) {
        case Scan::Number: return *value;
        case Scan::TooLarge: ThrowOverflow();
        case Scan::NoNumber: break;
    }
    throw FormatException("Input string was not in a correct format.");
}

std::string Decimal::ToString() const {
    std::string digits = DecimalAccess::Magnitude(*this).str();
    if (scale_ > 0) {
        // Pads with zeros so that one digit remains before the point: coefficient 5 at scale 2
        // becomes "005", then "0.05".
        if (digits.size() <= scale_) digits.insert(0, scale_ + 1 - digits.size(), '0');
        digits.insert(digits.size() - scale_, ".");
    }
    if (negative_) digits.insert(0, "-");
    return digits;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    Integer left, right;
    const int scale = DecimalAccess::Align(a, b, left, right);
    return DecimalAccess::FitSigned(left + right, scale);
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

Decimal operator*(const Decimal& a, const Decimal& b) {
    // The scales add, up to 56, and Fit brings the product back to 28 places or fewer.
    return DecimalAccess::Fit(DecimalAccess::Magnitude(a) * DecimalAccess::Magnitude(b), a.scale_ + b.scale_,
                              a.negative_ != b.negative_);
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    if (b.IsZero()) throw DivideByZeroException("Attempted to divide by zero.");
    const Integer divisor = DecimalAccess::Magnitude(b);
    Integer numerator = DecimalAccess::Magnitude(a);
    int scale = a.scale_ - b.scale_;
    // A negative scale is moved into the numerator: 1 / 0.5 starts at scale -1, so it becomes 10 /
    // 5 at scale 0.
    if (scale < 0) {
        numerator *= PowerOfTen(-scale);
        scale = 0;
    }
    Integer quotient, remainder;
    boost::multiprecision::divide_qr(numerator, divisor, quotient, remainder);
    // Further places only lengthen the quotient, so one already too large cannot be saved by
    // rounding.
    if (quotient > MaxCoefficient()) ThrowOverflow();
    // Further places while the division is inexact and another digit fits.
    while (remainder != 0 && scale < Decimal::kMaxScale && quotient * 10 + 9 <= MaxCoefficient()) {
        Integer digit;
        // The product is a separate temporary because remainder is also an output of this call.
        boost::multiprecision::divide_qr(Integer(remainder * 10), divisor, digit, remainder);
        quotient = quotient * 10 + digit;
        ++scale;
    }
    // Rounds half to even on what is left, so the last digit of 2 / 3 becomes 7. A carry past 96
    // bits is left to Fit.
    const Integer twice = remainder * 2;
    if (twice > divisor || (twice == divisor && boost::multiprecision::bit_test(quotient, 0))) ++quotient;
    return DecimalAccess::Fit(std::move(quotient), scale, a.negative_ != b.negative_);
}

Decimal operator%(const Decimal& a, const Decimal& b) {
    if (b.IsZero()) throw DivideByZeroException("Attempted to divide by zero.");
    Integer left, right;
    const int scale = DecimalAccess::Align(a, b, left, right);
    // cpp_int's remainder truncates toward zero and takes the dividend's sign.
    return DecimalAccess::FitSigned(left % right, scale);
}

Decimal Decimal::operator-() const noexcept {
    Decimal result = *this;
    result.negative_ = !negative_ && !IsZero();
    return result;
}

// Compares signed coefficients at a common scale, so 1.0 and 1.00 both become 100 and are equal.
std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept {
    Integer left, right;
    DecimalAccess::Align(a, b, left, right);
    return left < right ? std::strong_ordering::less
                        : (left > right ? std::strong_ordering::greater : std::strong_ordering::equal);
}

std::size_t Decimal::Hash() const noexcept {
    Integer magnitude = DecimalAccess::Magnitude(*this);
    if (magnitude == 0) return 0;
    Integer quotient, remainder;
    for (;;) {
        // Strips trailing zeros so that equal values reach the same coefficient: 1.0 and 1.00 both
        // end at 1. Zero has to return earlier, as it would divide evenly forever. The scale is
        // not mixed in, so 1 and 10 also share a hash, which equality permits.
        boost::multiprecision::divide_qr(magnitude, Integer(10), quotient, remainder);
        if (remainder != 0) break;
        magnitude = quotient;
    }
    const std::size_t low = static_cast<std::size_t>(magnitude & 0xFFFFFFFFFFFFFFFFu);
    const std::size_t high = static_cast<std::size_t>(magnitude >> 64);
    return low ^ (high * 0x9E3779B97F4A7C15u) ^ (negative_ ? 0x5bd1e995u : 0u);
}

}  // namespace Platform
