/*
 * Turns big integers into short display texts, packs them into ints and multiplies or divides them
 * by floating factors. The three display methods differ in cache, fraction length and treatment of
 * zeros, and share one path: Cached looks the value up and, on a miss, has Format build the text
 * with GetStringModifier's suffix. The arithmetic scales a factor by a precision to an int, so
 * that large values stay in integer arithmetic. The caches are shared by all callers and are not
 * locked here.
 */
#include "core/data/BigNumberExtentions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/base/Exception.h"
#include "platform/base/Text.h"

namespace OrvaneFramework {

using Platform::BigInteger;

namespace {

// Space reserved up front, not a limit: entries past it are still added and none is removed.
constexpr std::size_t kCacheCapacity = 100;
constexpr int kPrettyDigits = 2;

// Each form needs its own map because one value has several texts: 4000000 is "4M" in pretty and
// "4,0M" in fracturedPretty. The map fractured is keyed first by the number of fraction digits.
struct Caches {
    std::unordered_map<BigInteger, std::string> pretty;
    std::unordered_map<int, std::unordered_map<BigInteger, std::string>> fractured;
    std::unordered_map<BigInteger, std::string> fracturedPretty;

    Caches() {
        pretty.reserve(kCacheCapacity);
        fracturedPretty.reserve(kCacheCapacity);
    }
};

Caches& caches() {
    static Caches instance;
    return instance;
}

// How a display form writes the digits after the comma.
enum class Fraction { DropZero, Always };

// The form of a decimal text of more than three digits.
std::string Format(const std::string& digits, int fractionDigits, Fraction fraction) {
    const std::size_t length = digits.size();
    const int groups = static_cast<int>((length + 2) / 3);
    // A length divisible by three has a full leading group, not an empty one: 123456 gives
    // "123,45K", while 1234567 has head 1 and three groups and gives "1,23M".
    const std::size_t head = length % 3 == 0 ? 3 : length % 3;
    // substr stops at the end of the text, so asking for 9 digits of 1234 gives "1,234K". A
    // negative count works as 0.
    const std::string_view frac =
        std::string_view(digits).substr(head, fractionDigits > 0 ? static_cast<std::size_t>(fractionDigits) : 0);
    std::string text = digits.substr(0, head);
    // DropZero drops the fraction only when all its digits are 0: 1200000 stays "1,20M" and
    // 1000000 becomes "1M".
    if (!frac.empty() && (fraction == Fraction::Always || frac.find_first_not_of('0') != std::string_view::npos)) {
        text += ',';
        text += frac;
    }
    text += BigNumberExtentions::GetStringModifier(groups);
    return text;
}

// A value that is not negative through the cache of its form; a negative one is its magnitude's form after a "-".
std::string Cached(std::unordered_map<BigInteger, std::string>& cache, const BigInteger& value, int fractionDigits,
                   Fraction fraction) {
    // Only magnitudes reach the cache, so 1234 and -1234 share one entry. The negated value is
    // positive, so this recurses once.
    if (value.Sign() < 0) {
        std::string text(1, '-');
        text += Cached(cache, -value, fractionDigits, fraction);
        return text;
    }
    if (const auto it = cache.find(value); it != cache.end()) return it->second;
    std::string digits = value.ToString();
    if (digits.size() <= 3) return digits;
    return cache.emplace(value, Format(digits, fractionDigits, fraction)).first->second;
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Leftover characters fail as well: ToCompressedInt of -1234 with p = 3 builds "2-12", which
    // is rejected and ends as 0.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// A float or double truncated toward zero as an int; NaN gives 0, values beyond the range its nearest end.
template <class F>
int SaturatedInt(F value) {
    // NaN fails both comparisons below and would reach the cast, where converting it to int is
    // undefined.
    if (std::isnan(value)) return 0;
    // As a float the int maximum rounds up to 2147483648, so the test must include equality to
    // keep that value from the cast.
    if (value >= static_cast<F>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<F>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

void RequireDigitsCount(int presicionDigitsCount) {
    if (presicionDigitsCount < 0) {
        throw Platform::ArgumentOutOfRangeException("presicionDigitsCount must not be negative.");
    }
}

}  // namespace

std::string BigNumberExtentions::ToPrettyString(const BigInteger& value) {
    return Cached(caches().pretty, value, kPrettyDigits, Fraction::DropZero);
}

std::string BigNumberExtentions::ToPrettyFracturedString(const BigInteger& value, int symbolsAfterComa) {
    return Cached(caches().fractured[symbolsAfterComa], value, symbolsAfterComa, Fraction::DropZero);
}

std::string BigNumberExtentions::ToFracturedPrettyString(const BigInteger& value) {
    return Cached(caches().fracturedPretty, value, 1, Fraction::Always);
}

std::string BigNumberExtentions::GetStringModifier(int numberOfThousands) {
    switch (numberOfThousands) {
        case 2: return "K";
        case 3: return "M";
        case 4: return "B";
        case 5: return "T";
        default: break;
    }
    if (numberOfThousands < 2) return {};
    // Group count 5 was handled above, so n starts at 1: six groups give "ab" and 31 give "ba".
    const int n = numberOfThousands - 5;
    std::string text;
    // n / 26 has no upper bound, so this character is appended as a code point that may take
    // several bytes, while n % 26 stays within a to z.
    Platform::AppendUtf8(text, static_cast<char32_t>(U'a' + n / 26));
    text += static_cast<char>('a' + n % 26);
    return text;
}

std::string BigNumberExtentions::DuplicateSymbol(char symbol, int numberOfTimes) {
    if (numberOfTimes < 0) throw Platform::ArgumentOutOfRangeException("numberOfTimes must not be negative.");
    return std::string(static_cast<std::size_t>(numberOfTimes), symbol);
}

int BigNumberExtentions::ToCompressedInt(const BigInteger& value, int presicionDigitsCount) {
    RequireDigitsCount(presicionDigitsCount);
    const std::string s = value.ToString();
    const auto p = static_cast<std::size_t>(presicionDigitsCount);
    if (s.size() < p) return value.ToInt32Saturated();
    // With exactly p digits the leading count is 0, so 123 with p = 3 stays 123.
    return ParseInt(std::to_string(s.size() - p) + s.substr(0, p)).value_or(0);
}

BigInteger BigNumberExtentions::MultiplyByFloat(const BigInteger& value, float factor, int precision) {
    if (factor == 0) return 0;
    // Negative values take this branch too. Rounding up lets small values grow: 5 * 1.5 gives 8,
    // while 50 * 1.03 gives 51 in the next branch.
    if (value < 10) return SaturatedInt(std::ceil(static_cast<float>(value.ToDouble()) * factor));
    if (value < 1000) return SaturatedInt(std::floor(static_cast<float>(value.ToDouble()) * factor));
    // Multiplying first keeps the digits a prior division would cut. With precision 1000, a factor
    // of 1.2345 counts as 1.234, and one below 0.001 in size gives 0.
    return value * SaturatedInt(static_cast<float>(precision) * factor) / precision;
}

BigInteger BigNumberExtentions::MultiplyByDouble(const BigInteger& value, double factor, int precision) {
    if (factor == 0) return 0;
    // Small values get no rounding of their own: 5 * 1.5 at precision 1000 is 7500 / 1000 = 7,
    // where MultiplyByFloat gives 8.
    return value * SaturatedInt(static_cast<double>(precision) * factor) / precision;
}

BigInteger BigNumberExtentions::DivideByFloat(const BigInteger& value, float divisor, int precision) {
    int d = SaturatedInt(static_cast<float>(precision) * divisor);
    // A divisor too small for the precision, 0 included, would otherwise divide by zero.
    if (d == 0) d = 1;
    return value * precision / d;
}

BigInteger BigNumberExtentions::BigNumberPow(float number, std::int64_t power) {
    if (power < 0) throw Platform::ArgumentOutOfRangeException("power must not be negative.");
    if (power == 0) return 1;
    // Float steps while the running value stays at or below this, then big-integer steps.
    constexpr float kFloatLimit = 1000;
    float result = 1;
    std::int64_t reached = 0;
    // For 10^5 this stops at 10000 after four steps, and one big-integer step gives 100000. A
    // number such as 0.5 does not pass the limit and takes all its steps here.
    while (reached < power && result <= kFloatLimit) {
        result *= number;
        ++reached;
    }
    // The fraction is cut only at the end: 1.5^3 = 3.375 gives 3.
    if (reached == power) return SaturatedInt(result);
    BigInteger big = BigInteger::FromFloat(result);
    for (; reached < power; ++reached) big = MultiplyByFloat(big, number, 1000);
    return big;
}

// This is the live cache, so later ToPrettyString calls can add to it and invalidate iterators. It
// holds magnitudes of more than three digits.
const std::unordered_map<BigInteger, std::string>& BigNumberExtentions::cachedBigIntegers() { return caches().pretty; }

}  // namespace OrvaneFramework
