/*
 * Keeps a Boost cpp_int inside the raw bytes of each BigInteger and forwards the arithmetic to it.
 * Every constructor starts the integer's lifetime with placement new, directly or by delegating to
 * the default constructor, and the destructor ends it by hand; in between, all access goes through
 * Get, which relies on a live object being there. Checks for zero divisors, negative exponents and
 * values out of range run before the Boost call they protect, so that callers see the platform's
 * own exceptions or an empty result.
 */
#include "platform/base/BigInteger.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <cmath>
#include <limits>
#include <new>
#include <ostream>

#include "platform/base/Exception.h"

namespace Platform {

using Integer = boost::multiprecision::cpp_int;

struct BigIntegerAccess {
    // The storage is declared as plain bytes, so std::launder is needed to get a valid pointer to
    // the integer created in them. Calling this before the placement new or after the destructor
    // is undefined behaviour.
    static Integer& Get(BigInteger& v) noexcept { return *std::launder(reinterpret_cast<Integer*>(v.storage_)); }
    static const Integer& Get(const BigInteger& v) noexcept {
        return *std::launder(reinterpret_cast<const Integer*>(v.storage_));
    }
    static void* Storage(BigInteger& v) noexcept { return v.storage_; }
};

// The casts above are unchecked; a Boost configuration with a larger integer must fail here, at
// compile time, instead of writing past storage_.
static_assert(sizeof(Integer) <= sizeof(BigInteger), "the inline storage must hold the integer");
static_assert(alignof(Integer) <= 16, "the inline storage must be aligned for the integer");

namespace {

Integer& Get(BigInteger& v) noexcept { return BigIntegerAccess::Get(v); }
const Integer& Get(const BigInteger& v) noexcept { return BigIntegerAccess::Get(v); }

// Tab to carriage return are five consecutive codes. Unlike std::isspace, the result does not
// depend on the locale.
bool IsParseSpace(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

void ThrowIfZero(const BigInteger& divisor) {
    if (divisor.IsZero()) throw DivideByZeroException("Attempted to divide by zero.");
}

}  // namespace

BigInteger::BigInteger() noexcept { new (storage_) Integer(); }

BigInteger::BigInteger(const BigInteger& other) { new (storage_) Integer(Get(other)); }

// The source still holds a live integer afterwards, which its own destructor destroys as usual.
BigInteger::BigInteger(BigInteger&& other) noexcept { new (storage_) Integer(std::move(Get(other))); }

BigInteger& BigInteger::operator=(const BigInteger& other) {
    Get(*this) = Get(other);
    return *this;
}

BigInteger& BigInteger::operator=(BigInteger&& other) noexcept {
    Get(*this) = std::move(Get(other));
    return *this;
}

BigInteger::~BigInteger() { Get(*this).~Integer(); }

void BigInteger::Assign(std::int64_t value) { Get(*this) = value; }

void BigInteger::Assign(std::uint64_t value) { Get(*this) = value; }

std::optional<BigInteger> BigInteger::TryParse(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsParseSpace(text[begin])) ++begin;
    while (end > begin && IsParseSpace(text[end - 1])) --end;
    bool negative = false;
    // A lone sign leaves begin equal to end and is rejected next, as is empty or blank text. White
    // space after the sign fails the digit check.
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) negative = text[begin++] == '-';
    if (begin == end) return std::nullopt;
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    BigInteger result;
    Integer& value = Get(result);
    // Nine digits at a time keep the number of big multiplications low.
    for (std::size_t i = begin; i < end;) {
        // Both fit 32 bits: scale reaches at most 1,000,000,000. "1234567890123" first gives
        // 123456789, then chunk 123 with scale 10,000 from the digits "0123", so 123456789 * 10000
        // + 123 restores the number, leading zero included.
        std::uint32_t chunk = 0;
        std::uint32_t scale = 1;
        for (int n = 0; n < 9 && i < end; ++n, ++i) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(text[i] - '0');
            scale *= 10;
        }
        value *= scale;
        value += chunk;
    }
    if (negative) value = -value;
    return result;
}

BigInteger BigInteger::Parse(std::string_view text) {
    auto parsed = TryParse(text);
    if (!parsed) throw FormatException("The value could not be parsed.");
    return std::move(*parsed);
}

BigInteger BigInteger::FromDouble(double value) {
    BigInteger result;
    if (std::isnan(value)) return result;
    if (std::isinf(value)) value = std::copysign(std::numeric_limits<double>::max(), value);
    Get(result) = Integer(std::trunc(value));
    return result;
}

BigInteger BigInteger::FromFloat(float value) {
    // Clamped before widening, since FromDouble would turn an infinity into the far larger maximum
    // of double. NaN passes through and becomes 0 there.
    if (std::isinf(value)) value = std::copysign(std::numeric_limits<float>::max(), value);
    return FromDouble(value);
}

BigInteger BigInteger::Pow(const BigInteger& value, int exponent) {
    // Must come before the cast, which would turn -1 into the largest unsigned exponent.
    if (exponent < 0) throw ArgumentOutOfRangeException("The exponent must not be negative.");
    BigInteger result;
    Get(result) = boost::multiprecision::pow(Get(value), static_cast<unsigned>(exponent));
    return result;
}

std::string BigInteger::ToString() const { return Get(*this).str(); }

int BigInteger::Sign() const noexcept { return Get(*this).sign(); }

double BigInteger::ToDouble() const { return Get(*this).convert_to<double>(); }

std::optional<std::int64_t> BigInteger::ToInt64() const {
    const Integer& v = Get(*this);
    if (v < std::numeric_limits<std::int64_t>::min() || v > std::numeric_limits<std::int64_t>::max()) {
        return std::nullopt;
    }
    return v.convert_to<std::int64_t>();
}

int BigInteger::ToInt32Saturated() const {
    const Integer& v = Get(*this);
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return v.convert_to<int>();
}

std::int32_t BigInteger::GetHashCode() const noexcept {
    const auto& backend = Get(*this).backend();
    // The sign needs its own seed because the limbs hold only the magnitude. Each step below is an
    // xor and an odd multiplication, both reversible modulo 2^32, so 5 and -5 cannot end with the
    // same hash.
    std::uint32_t hash = backend.sign() ? 0x9E3779B9u : 0u;
    for (std::size_t i = 0; i < backend.size(); ++i) {
        const auto limb = static_cast<std::uint64_t>(backend.limbs()[i]);
        hash = (hash ^ static_cast<std::uint32_t>(limb)) * 16777619u;
        hash = (hash ^ static_cast<std::uint32_t>(limb >> 32)) * 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

BigInteger BigInteger::operator-() const {
    BigInteger result(*this);
    Get(result) = -Get(result);
    return result;
}

BigInteger& BigInteger::operator+=(const BigInteger& other) {
    Get(*this) += Get(other);
    return *this;
}

BigInteger& BigInteger::operator-=(const BigInteger& other) {
    Get(*this) -= Get(other);
    return *this;
}

BigInteger& BigInteger::operator*=(const BigInteger& other) {
    Get(*this) *= Get(other);
    return *this;
}

BigInteger& BigInteger::operator/=(const BigInteger& other) {
    // Boost would report a zero divisor as std::overflow_error. Throwing first also leaves the
    // left operand unchanged. For the results, -7 / 2 is -3 and -7 % 2 is -1.
    ThrowIfZero(other);
    Get(*this) /= Get(other);
    return *this;
}

BigInteger& BigInteger::operator%=(const BigInteger& other) {
    ThrowIfZero(other);
    Get(*this) %= Get(other);
    return *this;
}

int BigInteger::Compare(const BigInteger& a, const BigInteger& b) noexcept { return Get(a).compare(Get(b)); }

std::ostream& operator<<(std::ostream& out, const BigInteger& value) { return out << value.ToString(); }

}  // namespace Platform
