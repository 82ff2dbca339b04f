#pragma once

// An integer of any size, the runtime's arbitrary-precision integer. The arithmetic lives in one .cpp file, so
// that its heavy implementation header is compiled once; the value itself is stored inline, without a heap
// allocation for small numbers.

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class BigInteger {
public:
    BigInteger() noexcept;
    template <std::integral I>
    requires(!std::same_as<I, bool>) BigInteger(I value)
        : BigInteger() {  // NOLINT: the runtime converts integers implicitly
        if constexpr (std::is_signed_v<I>) {
            Assign(static_cast<std::int64_t>(value));
        } else {
            Assign(static_cast<std::uint64_t>(value));
        }
    }
    BigInteger(const BigInteger& other);
    BigInteger(BigInteger&& other) noexcept;
    BigInteger& operator=(const BigInteger& other);
    BigInteger& operator=(BigInteger&& other) noexcept;
    ~BigInteger();

    // Decimal digits with an optional leading "+" or "-", surrounded by optional white space (tab, line feed,
    // vertical tab, form feed, carriage return, space).
    static std::optional<BigInteger> TryParse(std::string_view text);
    // As TryParse; FormatException when the text is no number.
    static BigInteger Parse(std::string_view text);
    // The integer part, truncated toward zero. NaN gives 0; the infinities give the largest finite double of
    // their sign, as an integer.
    static BigInteger FromDouble(double value);
    // The same for a float, whose infinities give the largest finite float of their sign.
    static BigInteger FromFloat(float value);
    // ArgumentOutOfRangeException for a negative exponent.
    static BigInteger Pow(const BigInteger& value, int exponent);

    // Decimal text: a "-" for negative values, no leading zeros.
    std::string ToString() const;
    int Sign() const noexcept;
    bool IsZero() const noexcept { return Sign() == 0; }
    // The nearest double; a value beyond its range gives an infinity.
    double ToDouble() const;
    // Nothing when the value does not fit.
    std::optional<std::int64_t> ToInt64() const;
    // The value clamped to the range of int.
    int ToInt32Saturated() const;
    // A 32-bit hash; equal values give equal hashes.
    std::int32_t GetHashCode() const noexcept;

    BigInteger operator-() const;
    BigInteger& operator+=(const BigInteger& other);
    BigInteger& operator-=(const BigInteger& other);
    BigInteger& operator*=(const BigInteger& other);
    // Both truncate toward zero; the remainder takes the dividend's sign. Division by zero is a DivideByZeroException.
    BigInteger& operator/=(const BigInteger& other);
    BigInteger& operator%=(const BigInteger& other);

    friend BigInteger operator+(BigInteger a, const BigInteger& b) { return a += b; }
    friend BigInteger operator-(BigInteger a, const BigInteger& b) { return a -= b; }
    friend BigInteger operator*(BigInteger a, const BigInteger& b) { return a *= b; }
    friend BigInteger operator/(BigInteger a, const BigInteger& b) { return a /= b; }
    friend BigInteger operator%(BigInteger a, const BigInteger& b) { return a %= b; }
    friend bool operator==(const BigInteger& a, const BigInteger& b) noexcept { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) noexcept {
        return Compare(a, b) <=> 0;
    }

private:
    void Assign(std::int64_t value);
    void Assign(std::uint64_t value);
    static int Compare(const BigInteger& a, const BigInteger& b) noexcept;

    friend struct BigIntegerAccess;
    alignas(16) unsigned char storage_[32];
};

std::ostream& operator<<(std::ostream& out, const BigInteger& value);

}  // namespace Platform

template <>
struct std::hash<Platform::BigInteger> {
    std::size_t operator()(const Platform::BigInteger& value) const noexcept {
        return static_cast<std::uint32_t>(value.GetHashCode());
    }
};
