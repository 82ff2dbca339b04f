/*
 * Fixes the text that numbers turn into and the text they are read from, with the same result
 * whatever the system locale. Formatting is checked by pattern for doubles, floats and integers
 * separately, because each kind starts from different digits: fifteen significant ones for a
 * double, seven for a float, the exact value for an integer. Parsing reports failure through an
 * empty optional, whereas a bad format specifier throws. The last test joins both directions: text
 * written with "R" must parse back to the very same value.
 */
#include "platform/base/Number.h"

#include "platform/base/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Platform {
namespace {

struct Case {
    double value;
    const char* pattern;
    const char* text;
};

TEST(NumberTest, DoublesInStandardAndCustomPatterns) {
    // Trailing commas divide by a thousand each, so "0,," turns 1500000 into 1.5 and then "2".
    // Semicolons part the sections for positive, negative and zero values, and the choice looks at
    // the rounded value: -0.001 shows as 0 and takes the third. The currency sign stands in a
    // literal of its own because a hex escape swallows every hex digit that follows it, so "\xA4"
    // and "1.50" may not be joined.
    const Case cases[] = {
        // Halves away from zero.
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.5, "0", "1"},
        {1.5, "F0", "2"},
        {1234.5, "N0", "1,235"},
        // The 15-digit text is rounded, not the binary value just below the half.
        {2.675, "0.00", "2.68"},
        {1.005, "0.00", "1.01"},
        // The sign stands before the padding; a value that rounds to zero has none.
        {-5, "00", "-05"},
        {-0.001, "0.00", "0.00"},
        {-0.4, "0", "0"},
        {5, "00", "05"},
        {123, "00", "123"},
        {3.14159, "0.0", "3.1"},
        {1, "0.0", "1.0"},
        {0.96, "0.0", "1.0"},
        {9.96, "0.0", "10.0"},
        {0.5, "#.##", ".5"},
        {1.1, "#.##", "1.1"},
        {0, "#.##", ""},
        {0, "#", ""},
        {7, "#", "7"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {1500000, "0,,", "2"},
        {0.256, "0%", "26%"},
        {5, "'x'0", "x5"},
        {5, "\\#0", "#5"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);'zero'", "zero"},
        {-0.001, "0;(0);'zero'", "zero"},
        {1234.567, "N2", "1,234.57"},
        {-1234.567, "N1", "-1,234.6"},
        {1234.567, "N", "1,234.57"},
        {0.001, "N0", "0"},
        {999.995, "N2", "1,000.00"},
        {1234.567, "F1", "1234.6"},
        {1234.567, "F2", "1234.57"},
        {0.125, "P0", "13 %"},
        {-0.1234, "P1", "-12.3 %"},
        {1.5, "C",
         "\xC2\xA4"
         "1.50"},
        {-1.5, "C",
         "(\xC2\xA4"
         "1.50)"},
        {1234.5678, "E", "1.234568E+003"},
        {-0.00012, "e2", "-1.20e-004"},
        {1234.5678, "G3", "1.23E+03"},
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {0.1, "R", "0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
        EXPECT_EQ(ToString(c.value, c.pattern), c.text);
    }
}

TEST(NumberTest, DefaultTextsKeepFifteenDigitsForDoublesAndSevenForFloats) {
    // The exponent form starts when the integer part needs more than fifteen digits, as 1e15 does
    // with sixteen, and for values below 0.0001. Negative zero loses its sign.
    const std::pair<double, const char*> doubles[] = {
        {1.5, "1.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1.5e300, "1.5E+300"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-0.0, "0"},
        {-42, "-42"},
        // A value exactly halfway between two 15-digit texts goes away from zero too.
        {100000000000000.5, "100000000000001"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& [value, text] : doubles) EXPECT_EQ(ToString(value), text);

    // The same rules with seven digits: 1234567 still fits, while 16777216 has eight, is rounded
    // to 1.677722 and gets an exponent.
    const std::pair<float, const char*> floats[] = {
        {1.5f, "1.5"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {3.14159265f, "3.141593"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {16777216.0f, "1.677722E+07"},
        {1e-5f, "1E-05"},
        {-2.5f, "-2.5"},
        {1234566.5f, "1234567"},
    };
    for (const auto& [value, text] : floats) EXPECT_EQ(ToString(value), text);
}

TEST(NumberTest, FloatsRoundTheirSevenDigitText) {
    // The float nearest to 1.005 lies slightly below it, yet its seven-digit text is "1.005",
    // which then rounds to 1.01. Only "R" goes past seven digits, as 1.00000012 would otherwise
    // read as 1.
    const std::tuple<float, const char*, const char*> cases[] = {
        {1.25f, "0.0", "1.3"}, {0.05f, "0.0", "0.1"},      {1.005f, "0.00", "1.01"},
        {2.5f, "0", "3"},      {0.15f, "F1", "0.2"},       {1.00000012f, "R", "1.00000012"},
        {0.1f, "R", "0.1"},    {1234.5f, "N1", "1,234.5"}, {0.333f, "P1", "33.3 %"},
    };
    for (const auto& [value, pattern, text] : cases) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(ToString(value, pattern), text);
    }
}

TEST(NumberTest, IntegersAreExact) {
    EXPECT_EQ(ToString(-5, "00"), "-05");
    EXPECT_EQ(ToString(1234567, "N0"), "1,234,567");
    EXPECT_EQ(ToString(-1234567, "N2"), "-1,234,567.00");
    EXPECT_EQ(ToString(7, "D2"), "07");
    EXPECT_EQ(ToString(-7, "D3"), "-007");
    EXPECT_EQ(ToString(255, "X"), "FF");
    EXPECT_EQ(ToString(255, "x4"), "00ff");
    // Negative numbers show the two's complement at the width of their own type, eight digits for
    // an int and two for an int8_t, so the argument must not be widened first.
    EXPECT_EQ(ToString(-1, "X"), "FFFFFFFF");
    EXPECT_EQ(ToString(std::int8_t{-1}, "X"), "FF");
    EXPECT_EQ(ToString(12, "P0"), "1,200 %");
    // Five digits do not fit a precision of three, so G changes to an exponent; without a
    // precision, as below, the integer is written whole.
    EXPECT_EQ(ToString(12345, "G3"), "1.23E+04");
    EXPECT_EQ(ToString(1000, "G"), "1000");
    EXPECT_EQ(ToString(1234, "E2"), "1.23E+003");
    EXPECT_EQ(ToString(1500, "#,##0"), "1,500");
    EXPECT_EQ(ToString(0, "00"), "00");
    EXPECT_EQ(ToString(5, "0%"), "500%");
    // The smallest value has no positive counterpart in the same type, so taking its magnitude by
    // plain negation would overflow.
    EXPECT_EQ(ToString(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(ToString(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    // Integers of this size lie beyond the 53 bits that a double holds exactly; a detour through
    // double would change the last digits.
    EXPECT_EQ(ToString(std::numeric_limits<std::uint64_t>::max(), "N0"), "18,446,744,073,709,551,615");
    // uint8_t is a character type in C++, and must still be written as a number.
    EXPECT_EQ(ToString(std::uint8_t{200}), "200");
}

TEST(NumberTest, UnknownOrMismatchedSpecifiersThrow) {
    // D and X belong to integers and R to floating point, so a known letter on the wrong kind of
    // number throws just as the unknown Z does.
    EXPECT_THROW(ToString(1.5, "D2"), FormatException);
    EXPECT_THROW(ToString(1.5f, "X"), FormatException);
    EXPECT_THROW(ToString(5, "R"), FormatException);
    EXPECT_THROW(ToString(5, "Z"), FormatException);
    // NaN has one text whatever the pattern.
    EXPECT_EQ(ToString(std::numeric_limits<double>::quiet_NaN(), "D2"), "NaN");
    // More than two digits make a custom pattern: the letter is a literal.
    EXPECT_EQ(ToString(5, "Z000"), "Z005");
}

TEST(NumberTest, ParsingIsInvariantAndLenientToWhiteSpace) {
    // Too small and too large differ: 1E-50 underflows to 0 and is accepted, 1e40 is beyond float
    // and refused. Commas are passed over between integer digits, but may not come first or follow
    // the decimal point.
    const std::pair<const char*, std::optional<float>> floats[] = {
        {"1.5", 1.5f},          {" \t1.5\n ", 1.5f},
        {"-2e3", -2000.0f},     {"+3", 3.0f},
        {".5", 0.5f},           {"5.", 5.0f},
        {"1,234.5", 1234.5f},   {"1E-50", 0.0f},
        {"0.1", 0.1f},          {"", std::nullopt},
        {"  ", std::nullopt},   {"abc", std::nullopt},
        {"1.5x", std::nullopt}, {"1e", std::nullopt},
        {",5", std::nullopt},   {"1 5", std::nullopt},
        {"1e40", std::nullopt}, {"1,5.5.5", std::nullopt},
        {"-", std::nullopt},    {"1e99999999999999999999", std::nullopt},
    };
    for (const auto& [text, value] : floats) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TryParseFloat(text), value);
    }
    EXPECT_EQ(TryParseFloat("Infinity"), std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(*TryParseFloat("NaN")));
    EXPECT_EQ(TryParseDouble("1e400"), std::nullopt);
    // Negative and positive zero compare equal, so this line leaves the sign of the result open.
    EXPECT_EQ(TryParseDouble("-1e-400"), 0.0);
    EXPECT_EQ(TryParseDouble("0.30000000000000004"), 0.1 + 0.2);

    // Integers are read more strictly than floats: group commas and a decimal point are refused
    // even where the value would be whole. 2147483648 is one above the largest int and must fail,
    // not wrap.
    const std::pair<const char*, std::optional<int>> ints[] = {
        {"42", 42},
        {" -42 ", -42},
        {"+7", 7},
        {"007", 7},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"4.0", std::nullopt},
        {"1,000", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
        {"- 1", std::nullopt},
    };
    for (const auto& [text, value] : ints) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TryParseInt(text), value);
    }
    EXPECT_EQ(TryParseLong("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(TryParseLong("9223372036854775808"), std::nullopt);
}

TEST(NumberTest, RoundTripTextReadsBackTheSameValue) {
    // 1.00000012f is the next float after 1, so a single lost digit would read back as a different
    // value.
    for (float f : {0.1f, 1.00000012f, 3.14159265f, 16777216.0f, 1e-30f, -7.5e20f}) {
        EXPECT_EQ(TryParseFloat(ToString(f, "R")), f) << ToString(f, "R");
    }
    for (double d : {0.1 + 0.2, 1.0 / 3, 1e300, -2.5e-300}) {
        EXPECT_EQ(TryParseDouble(ToString(d, "R")), d) << ToString(d, "R");
    }
}

}  // namespace
}  // namespace Platform
