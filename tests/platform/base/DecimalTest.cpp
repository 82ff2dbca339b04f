/*
 * Checks a decimal number that keeps up to 28 decimal places next to a 96-bit magnitude. Results
 * are mostly compared as text, because the text shows how many places a value carries, which
 * equality ignores. The tests cover reading and writing, the places and rounding of each
 * operation, and the errors for overflow and division by zero.
 */
#include "platform/base/Decimal.h"

#include "platform/base/Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

namespace Platform {
namespace {

// Bad text throws here, so a mistyped number in a table fails its test and cannot pass as some
// other value.
Decimal D(const char* text) { return Decimal::Parse(text); }

TEST(DecimalTest, ReadsAndWritesTheInvariantTextKeepingItsPlaces) {
    // Trailing zeros are part of what is stored, so 5.00 is written back as 5.00. Zero keeps its
    // places but loses a minus sign. The 29-digit integer is 2^96 - 1, the largest magnitude. In
    // the two tiny rows 1.5 and 2.5 units of the last place both become 2, the even neighbour.
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"0", "0"},
        {"5.00", "5.00"},
        {"-0.50", "-0.50"},
        {"  +12.5 ", "12.5"},
        {"1,234,567.8", "1234567.8"},
        {".5", "0.5"},
        {"7.", "7"},
        {"-0.000", "0.000"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        // Beyond 28 places the value is rounded half to even.
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
        {"0.00000000000000000000000000025", "0.0000000000000000000000000002"},
        {"1.00000000000000000000000000005", "1.0000000000000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(D(c.text).ToString(), c.written) << c.text;
}

TEST(DecimalTest, RejectsWhatIsNoPlainNumber) {
    // Group commas are taken only between digits before the point: a leading comma and one after
    // the point both fail.
    for (const char* text : {"", " ", "-", "1E-05", "1e3", "NaN", "Infinity", "1.2.3", ",5", "0x10", "1.5,0", "abc"}) {
        EXPECT_FALSE(Decimal::TryParse(text)) << text;
        EXPECT_THROW(Decimal::Parse(text), FormatException) << text;
    }
    // 2^96 is well-formed but one too large, so Parse reports an overflow and not a format error,
    // while TryParse is empty for either cause.
    EXPECT_FALSE(Decimal::TryParse("79228162514264337593543950336"));
    EXPECT_THROW(Decimal::Parse("79228162514264337593543950336"), OverflowException);
}

TEST(DecimalTest, ConvertsIntegersAndTakesItsParts) {
    EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()).ToString(), "-9223372036854775808");
    EXPECT_EQ(Decimal(std::numeric_limits<std::uint64_t>::max()).ToString(), "18446744073709551615");
    // The parts are three 32-bit words of magnitude, the sign and the number of places. With all
    // bits set and 28 places, only one digit is left before the point.
    EXPECT_EQ(Decimal(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, true, 28).ToString(), "-7.9228162514264337593543950335");
    EXPECT_THROW(Decimal(1, 0, 0, false, 29), ArgumentOutOfRangeException);
    EXPECT_FALSE(Decimal(0, 0, 0, true, 2).IsNegative());
}

TEST(DecimalTest, Arithmetic) {
    using Op = std::function<Decimal(Decimal, Decimal)>;
    const Op add = [](Decimal a, Decimal b) { return a + b; };
    const Op sub = [](Decimal a, Decimal b) { return a - b; };
    const Op mul = [](Decimal a, Decimal b) { return a * b; };
    const Op div = [](Decimal a, Decimal b) { return a / b; };
    const Op mod = [](Decimal a, Decimal b) { return a % b; };
    // Sums keep the larger number of places (1 - 1.00 = 0.00) and products add them up (1.5 * 2.0
    // = 3.00), while these quotients show no trailing zeros. A remainder takes the sign of the
    // dividend. The product of the last row is 10^-32, below the last of the 28 places, so a zero
    // with 28 places remains.
    const struct {
        const char* a;
        const Op* op;
        const char* b;
        const char* result;
    } cases[] = {
        {"2", &add, "3", "5"},
        {"1.5", &add, "1.5", "3.0"},
        {"0.1", &add, "0.2", "0.3"},
        {"1", &sub, "1.00", "0.00"},
        {"2", &sub, "3", "-1"},
        {"1.5", &mul, "2.0", "3.00"},
        {"-1.1", &mul, "1.1", "-1.21"},
        {"1", &div, "3", "0.3333333333333333333333333333"},
        {"2", &div, "3", "0.6666666666666666666666666667"},
        {"7", &div, "2", "3.5"},
        {"10", &div, "4", "2.5"},
        {"1", &div, "0.01", "100"},
        {"-9", &div, "3", "-3"},
        {"7", &mod, "2", "1"},
        {"-7", &mod, "2", "-1"},
        {"7.5", &mod, "2", "1.5"},
        {"5", &mod, "-3", "2"},
        // Products beyond 96 bits lose places, rounded half to even.
        {"7922816251426433759354395033.5", &mul, "1", "7922816251426433759354395033.5"},
        {"7922816251426433759354395033.5", &mul, "10", "79228162514264337593543950335"},
        {"0.0000000000000001", &mul, "0.0000000000000001", "0.0000000000000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ((*c.op)(D(c.a), D(c.b)).ToString(), c.result) << c.a << " " << c.b;
}

TEST(DecimalTest, FailsOnOverflowAndDivisionByZero) {
    const Decimal max = D("79228162514264337593543950335");
    // The maximum has no decimal places that could be given up to make room, so the sum cannot be
    // rounded to fit.
    EXPECT_THROW(max + Decimal(1), OverflowException);
    EXPECT_THROW(max * Decimal(2), OverflowException);
    // Dividing by 0.1 multiplies by ten and leaves the range.
    EXPECT_THROW(max / D("0.1"), OverflowException);
    EXPECT_THROW(Decimal(1) / Decimal(0), DivideByZeroException);
    EXPECT_THROW(Decimal(1) % D("0.00"), DivideByZeroException);
}

TEST(DecimalTest, ComparesAndHashesByValueWhateverTheScale) {
    EXPECT_EQ(D("1.0"), D("1.00"));
    // Values that compare equal must hash alike for hashed containers to work, so the hash may not
    // depend on the stored places.
    EXPECT_EQ(std::hash<Decimal>{}(D("1.0")), std::hash<Decimal>{}(D("1")));
    EXPECT_EQ(D("0.00"), -D("0"));
    EXPECT_LT(D("-2"), D("-1.5"));
    EXPECT_GT(D("0.10001"), D("0.1"));
    // These differ only in the last of 29 digits, which a comparison by way of double would lose.
    EXPECT_LT(D("79228162514264337593543950334"), D("79228162514264337593543950335"));
    EXPECT_EQ((-D("2.50")).ToString(), "-2.50");
}

}  // namespace
}  // namespace Platform
