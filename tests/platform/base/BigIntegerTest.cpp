/*
 * Exercises an arbitrary-precision integer mainly through its decimal text: a string is parsed,
 * one operation is applied and the printed digits are compared, so the arithmetic checks lean on
 * parsing and printing being right. One forty-digit constant serves several tests as a value far
 * beyond 64 bits. Table rows run under a trace, so a failure names its row.
 */
#include "platform/base/BigInteger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

#include "platform/base/Exception.h"

namespace Platform {
namespace {

constexpr const char* kForty = "1234567890123456789012345678901234567890";

TEST(BigIntegerTest, ParsesDecimalText) {
    struct Case {
        const char* text;
        const char* value;
    };
    // A sign on zero is dropped, so zero has a single printed form. The last row is 2^64, the
    // first value that no longer fits an unsigned 64-bit integer.
    const Case cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"+0", "0"},
        {"000123", "123"},
        {"+42", "42"},
        {"-42", "-42"},
        {" \t42\r\n", "42"},
        {"  -7  ", "-7"},
        {kForty, kForty},
        {"-1234567890123456789012345678901234567890", "-1234567890123456789012345678901234567890"},
        {"18446744073709551616", "18446744073709551616"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = BigInteger::TryParse(c.text);
        // This must be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->ToString(), c.value);
    }
}

TEST(BigIntegerTest, RejectsWhatIsNoInteger) {
    // Whitespace may surround a number but not split it or follow its sign. The last entry starts
    // with a UTF-8 no-break space, which does not count as whitespace here; its literal is split
    // so that the digit 1 is not read as part of the hex escape.
    for (const char* text : {"", " ", "+", "-", "+-1", "1 2", "1.5", "1e3", "0x10", "12a", "- 1",
                             "\xc2\xa0"
                             "1"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(BigInteger::TryParse(text).has_value());
        EXPECT_THROW(BigInteger::Parse(text), FormatException);
    }
}

TEST(BigIntegerTest, Arithmetic) {
    const BigInteger big = BigInteger::Parse(kForty);
    EXPECT_EQ((big + 10).ToString(), "1234567890123456789012345678901234567900");
    EXPECT_EQ((big - big).ToString(), "0");
    EXPECT_EQ((big * big).ToString(),
              "1524157875323883675049535156256668194500533455762536198787501905199875019052100");
    // The forty digits are 1234567890 written four times, so the division is exact: 10^30 + 10^20
    // + 10^10 + 1.
    EXPECT_EQ((big / BigInteger::Parse("1234567890")).ToString(), "1000000000100000000010000000001");
    EXPECT_EQ(BigInteger::Pow(10, 40) - 1, BigInteger::Parse("9999999999999999999999999999999999999999"));
    // Division truncates toward zero; the remainder keeps the dividend's sign.
    EXPECT_EQ(BigInteger(-7) / 2, -3);
    EXPECT_EQ(BigInteger(7) / -2, -3);
    // The remainder fits the truncated quotient: -7 = -3 * 2 + -1.
    EXPECT_EQ(BigInteger(-7) % 2, -1);
    EXPECT_THROW(big / 0, DivideByZeroException);
    EXPECT_THROW(big % 0, DivideByZeroException);
    EXPECT_THROW(BigInteger::Pow(2, -1), ArgumentOutOfRangeException);
}

TEST(BigIntegerTest, ComparesAndHashesByValue) {
    const BigInteger a = BigInteger::Parse(kForty);
    const BigInteger b = BigInteger::Parse(std::string("+00") + kForty);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_LT(-a, BigInteger(0));
    EXPECT_LT(BigInteger(std::numeric_limits<std::int64_t>::max()), a);
    EXPECT_GT(BigInteger(std::numeric_limits<std::uint64_t>::max()),
              BigInteger(std::numeric_limits<std::int64_t>::max()));
    // a and b are equal and must hash alike to merge, so five initialisers leave four elements.
    std::unordered_set<BigInteger> set{a, b, -a, 0, 1};
    EXPECT_EQ(set.size(), 4u);
}

TEST(BigIntegerTest, ConvertsToAndFromMachineNumbers) {
    EXPECT_EQ(BigInteger(std::numeric_limits<std::int64_t>::min()).ToInt64(), std::numeric_limits<std::int64_t>::min());
    // ToInt64 returns an optional: one past the maximum gives an empty result instead of wrapping
    // round.
    EXPECT_FALSE((BigInteger(std::numeric_limits<std::int64_t>::max()) + 1).ToInt64().has_value());
    EXPECT_EQ(BigInteger::Parse(kForty).ToInt32Saturated(), std::numeric_limits<int>::max());
    EXPECT_EQ((-BigInteger::Parse(kForty)).ToInt32Saturated(), std::numeric_limits<int>::min());
    EXPECT_EQ(BigInteger(-5).ToInt32Saturated(), -5);
    EXPECT_DOUBLE_EQ(BigInteger::Parse(kForty).ToDouble(), 1.2345678901234568e39);
    // 10^400 lies beyond the range of a double and becomes infinity, not an exception.
    EXPECT_TRUE(std::isinf(BigInteger::Pow(10, 400).ToDouble()));

    struct Case {
        double value;
        const char* integer;
    };
    // Fractions are cut toward zero, and NaN becomes 0.
    const Case cases[] = {
        {2.9, "2"},
        {-2.9, "-2"},
        {1e20, "100000000000000000000"},
        {std::nan(""), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(BigInteger::FromDouble(c.value).ToString(), c.integer);
    }
    // Infinity is clamped to the largest finite value of the source type, so the float case below
    // stops at the float maximum.
    EXPECT_EQ(BigInteger::FromDouble(std::numeric_limits<double>::infinity()),
              BigInteger::FromDouble(std::numeric_limits<double>::max()));
    EXPECT_EQ(BigInteger::FromDouble(-std::numeric_limits<double>::infinity()),
              -BigInteger::FromDouble(std::numeric_limits<double>::max()));
    EXPECT_EQ(BigInteger::FromFloat(std::numeric_limits<float>::infinity()),
              BigInteger::FromDouble(std::numeric_limits<float>::max()));
}

}  // namespace
}  // namespace Platform
