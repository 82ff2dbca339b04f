/*
 * Pins the text and integer forms of big numbers and the arithmetic that scales them by
 * floating-point factors. The formatting tests share one idea: the decimal digits are split into
 * groups of three, the number of groups picks a suffix, and a few digits after the leading group
 * become the fraction. The packing test squeezes a number into an int, and the last two tests
 * follow values between floating-point and big-integer steps, with attention to rounding, overflow
 * and values that are not finite.
 */
#include "core/data/BigNumberExtentions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/base/Exception.h"

namespace OrvaneFramework {
namespace {

using Platform::BigInteger;

BigInteger Ten(int exponent) { return BigInteger::Pow(10, exponent); }

TEST(BigNumberExtentionsTest, ToPrettyString) {
    struct Case {
        BigInteger value;
        const char* text;
    };
    // Digits are cut, not rounded, so 1999 gives 1,99K. A fraction of 00 is dropped with its
    // comma, as in 1009, while 1200 keeps its trailing zero. The sign is not counted as a digit:
    // -999 stays whole and -1234 is cut like 1234.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1K"},
        {1009, "1K"},
        {1010, "1,01K"},
        {1200, "1,20K"},
        {1234, "1,23K"},
        {1999, "1,99K"},
        {12345, "12,34K"},
        {123456, "123,45K"},
        {1234567, "1,23M"},
        {Ten(9), "1B"},
        {Ten(12), "1T"},
        {Ten(15), "1ab"},
        {Ten(18), "1ac"},
        {Ten(15) * 999, "999ab"},
        {Ten(3 * 30), "1ba"},  // 31 groups
        {Ten(3 * 30 + 2), "100ba"},
        {BigInteger::Parse("1234567890123456789012345678901234567890"), "1,23aj"},  // 40 digits, 14 groups
        {-1234, "-1,23K"},
        {-999, "-999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.ToString());
        EXPECT_EQ(BigNumberExtentions::ToPrettyString(c.value), c.text);
    }
}

TEST(BigNumberExtentionsTest, ToPrettyStringKeepsWhatItMade) {
    const BigInteger value = BigInteger::Parse("987654321987");
    EXPECT_EQ(BigNumberExtentions::ToPrettyString(value), "987,65B");
    // The finished text is kept under the number itself, so a second call with an equal value has
    // to give the same text.
    const auto& cache = BigNumberExtentions::cachedBigIntegers();
    ASSERT_TRUE(cache.contains(value));
    EXPECT_EQ(cache.at(value), "987,65B");
    EXPECT_EQ(BigNumberExtentions::ToPrettyString(value), "987,65B");
    EXPECT_EQ(BigNumberExtentions::ToPrettyString(321), "321");
    // A number below 1000 takes no suffix, and 321 is not kept.
    EXPECT_FALSE(cache.contains(321));
}

TEST(BigNumberExtentionsTest, OtherFractionForms) {
    struct Case {
        BigInteger value;
        int digits;
        const char* fractured;
        const char* onePlace;
    };
    // The first form drops a fraction made of zeros only, so 4000000 is 4M, while the one-place
    // form keeps it as 4,0M. Both cut: 4567890 with one digit is 4,5M, not 4,6M.
    const Case cases[] = {
        {4000000, 3, "4M", "4,0M"}, {4050000, 3, "4,050M", "4,0M"}, {4567890, 1, "4,5M", "4,5M"},
        {4567890, 0, "4M", "4,5M"}, {4567, 5, "4,567K", "4,5K"},  // fewer digits than asked for
        {999, 2, "999", "999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.ToString() + " " + std::to_string(c.digits));
        EXPECT_EQ(BigNumberExtentions::ToPrettyFracturedString(c.value, c.digits), c.fractured);
        EXPECT_EQ(BigNumberExtentions::ToFracturedPrettyString(c.value), c.onePlace);
    }
}

TEST(BigNumberExtentionsTest, GetStringModifier) {
    struct Case {
        int groups;
        const char* suffix;
    };
    // From 6 groups on, the suffix is two letters that count in base 26 from the group number less
    // 5. For 31 groups that is 26, or 1 * 26 + 0, which gives ba; for 57 it is 52, or 2 * 26 + 0,
    // which gives ca.
    const Case cases[] = {{0, ""},
                          {1, ""},
                          {2, "K"},
                          {3, "M"},
                          {4, "B"},
                          {5, "T"},
                          {6, "ab"},
                          {7, "ac"},
                          {30, "az"},
                          {31, "ba"},
                          {56, "bz"},
                          {57, "ca"},
                          {5 + 26 * 25 + 25, "zz"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groups);
        EXPECT_EQ(BigNumberExtentions::GetStringModifier(c.groups), c.suffix);
    }
    // Count 0 in that scheme would be aa, but it falls on 5 groups, which has T, so the letters
    // begin at ab.
    for (int t = 2; t < 400; ++t) EXPECT_NE(BigNumberExtentions::GetStringModifier(t), "aa");
}

TEST(BigNumberExtentionsTest, DuplicateSymbol) {
    EXPECT_EQ(BigNumberExtentions::DuplicateSymbol('0', 3), "000");
    EXPECT_EQ(BigNumberExtentions::DuplicateSymbol('x', 0), "");
    // A count of zero is an empty text, but a negative one is an error.
    EXPECT_THROW(BigNumberExtentions::DuplicateSymbol('x', -1), Platform::ArgumentOutOfRangeException);
}

TEST(BigNumberExtentionsTest, ToCompressedInt) {
    struct Case {
        BigInteger value;
        int digits;
        int packed;
    };
    // The result is the number of digits cut off, followed by the leading digits kept. 1234567
    // with 3 digits loses 4 and keeps 123, which makes 4123. A number that has no more digits than
    // asked for is returned as it is, without a count in front.
    const Case cases[] = {
        {0, 3, 0},
        {12, 3, 12},
        {123, 3, 123},
        {1234, 3, 1123},
        {1234567, 3, 4123},
        {Ten(30) * 5, 3, 28500},
        {Ten(30), 9, 0},  // "22" + "100000000" does not fit an int
        {BigInteger::Parse("1234567890123456789012345678901234567890"), 3, 37123},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.ToString());
        EXPECT_EQ(BigNumberExtentions::ToCompressedInt(c.value, c.digits), c.packed);
    }
}

TEST(BigNumberExtentionsTest, MultiplyAndDivideByFactors) {
    // The third argument is the scale that turns the factor into an integer for large numbers:
    // 0.25 at scale 1000 becomes 250, and the product is then divided by 1000.
    EXPECT_EQ(BigNumberExtentions::MultiplyByFloat(5, 0, 100), 0);
    EXPECT_EQ(BigNumberExtentions::MultiplyByFloat(5, 1.1f, 100), 6);  // below 10: rounded up
    EXPECT_EQ(BigNumberExtentions::MultiplyByFloat(500, 1.5f, 100), 750);
    EXPECT_EQ(BigNumberExtentions::MultiplyByFloat(555, 1.5f, 100), 832);  // below 1000: rounded down
    EXPECT_EQ(BigNumberExtentions::MultiplyByFloat(Ten(30), 1.5f, 100), Ten(29) * 15);
    EXPECT_EQ(BigNumberExtentions::MultiplyByFloat(1001, 0.001f, 100), 0);  // int(100 * 0.001) is 0
    EXPECT_EQ(BigNumberExtentions::MultiplyByDouble(Ten(20), 0.25, 1000), Ten(18) * 25);
    EXPECT_EQ(BigNumberExtentions::MultiplyByDouble(Ten(20), 0, 1000), 0);
    // Division scales the other way: 1000 * 10 / int(10 * 2.5) is 10000 / 25 = 400.
    EXPECT_EQ(BigNumberExtentions::DivideByFloat(1000, 2.5f, 10), 400);
    EXPECT_EQ(BigNumberExtentions::DivideByFloat(1000, 0.01f, 10), 10000);  // int(10 * 0.01) is 0, taken as 1

    // Float-to-int steps saturate: NaN is 0, infinities the nearest end of int.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(BigNumberExtentions::MultiplyByFloat(5, nan, 100), 0);
    EXPECT_EQ(BigNumberExtentions::MultiplyByFloat(5, inf, 100), std::numeric_limits<int>::max());
    // A scale of 1 leaves the saturated factor undivided, so the product shows it directly.
    EXPECT_EQ(BigNumberExtentions::MultiplyByFloat(Ten(30), -inf, 1), Ten(30) * std::numeric_limits<int>::min());
    EXPECT_EQ(BigNumberExtentions::DivideByFloat(1000, nan, 10), 10000);
}

TEST(BigNumberExtentionsTest, BigNumberPow) {
    struct Case {
        float number;
        std::int64_t power;
        BigInteger expected;
    };
    // Float steps while the running value is at most 1000 (2^10 reaches 1024 in float), then big-integer steps.
    const Case cases[] = {
        {3, 0, 1},
        {2, 10, 1024},
        {1.5f, 3, 3},
        {3, 7, 2187},
        {2, 40, BigInteger::Pow(2, 40)},
        {10, 10, Ten(10)},
        {2, 1001, BigInteger::Pow(2, 1001)},
        {1, 5000, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BigNumberExtentions::BigNumberPow(c.number, c.power), c.expected) << c.number << "^" << c.power;
    }
    // A negative power is refused instead of giving a fraction cut to 0.
    EXPECT_THROW(BigNumberExtentions::BigNumberPow(2, -1), Platform::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace OrvaneFramework
