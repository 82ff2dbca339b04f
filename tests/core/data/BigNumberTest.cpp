/*
 * Pins a number that lives in two forms, a big integer for calculation and a text for saving. The
 * forms are brought into line at set moments: text is parsed on construction and after loading,
 * and a written value reaches the text just before serialization. The tests follow that exchange
 * through direct calls and JSON, then check that comparison, hashing and arithmetic go by the
 * value and not by the text. The last two cover packing into an int and unpacking. A log capture
 * in the fixture tells parsing that reports errors from parsing that stays quiet.
 */
#include "core/data/BigNumber.h"

#include <gtest/gtest.h>

#include <boost/describe/class.hpp>

#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"

namespace OrvaneFramework {
namespace {

using Platform::BigInteger;

constexpr const char* kForty = "1234567890123456789012345678901234567890";

// GoogleTest builds a new fixture for each test, so the capture starts empty and Errors returns
// what the current test logged.
class BigNumberTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::Debug::AddHandler(log_); }
    // The handler is taken out again, so that it does not stay registered after its test.
    void TearDown() override { Platform::Debug::RemoveHandler(log_); }

    std::vector<std::string> Errors() const { return log_->Messages(Platform::LogType::Error); }

private:
    std::shared_ptr<Platform::LogCapture> log_ = std::make_shared<Platform::LogCapture>();
};

TEST_F(BigNumberTest, ParsesText) {
    struct Case {
        const char* text;
        const char* value;
        const char* stored;
    };
    // Text that parses is stored as written, with its sign, spaces and leading zeros. Text that
    // does not parse is replaced by 0.
    const Case cases[] = {
        {"123", "123", "123"},
        {"+123", "123", "+123"},
        {"-123", "-123", "-123"},
        {"  42 ", "42", "  42 "},
        {"0", "0", "0"},
        {"-0", "0", "-0"},
        {"", "0", "0"},
        {kForty, kForty, kForty},
        {"-0001234567890123456789012345678901234567890", "-1234567890123456789012345678901234567890",
         "-0001234567890123456789012345678901234567890"},
        {"12,5", "0", "0"},
        {"abc", "0", "0"},
        {"1e5", "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const BigNumber number(c.text);
        EXPECT_EQ(number.Value().ToString(), c.value);
        EXPECT_EQ(number.stringValue(), c.stored);
    }
    // The empty text is absent from this list: it reads as 0 without an error.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Cannot parse big int 12,5", "Cannot parse big int abc",
                                                  "Cannot parse big int 1e5"}));
}

TEST_F(BigNumberTest, EmptyTextReadsAsZero) {
    BigNumber empty;
    EXPECT_EQ(empty.stringValue(), "");
    EXPECT_EQ(empty.Value(), 0);
    // Reading the value has filled in the text, which was still empty before.
    EXPECT_EQ(empty.stringValue(), "0");
}

TEST_F(BigNumberTest, WrittenValueReachesTheTextOnlyBeforeSaving) {
    BigNumber number("100");
    number.Value(BigInteger(250));
    EXPECT_EQ(number.Value(), 250);
    // The text is out of date between the write and the save, so code that needs the current
    // number must read the value.
    EXPECT_EQ(number.stringValue(), "100");
    number.OnBeforeSerialize();
    EXPECT_EQ(number.stringValue(), "250");

    BigNumber fromInt(7);
    EXPECT_EQ(fromInt.stringValue(), "");
    // Serialization runs the same step by itself: the text was empty for a number made from an int
    // and is 7 afterwards.
    EXPECT_EQ(Platform::Json::ToJson(fromInt), R"({"stringValue":"7"})");
    EXPECT_EQ(fromInt.stringValue(), "7");
}

TEST_F(BigNumberTest, AfterDeserializeParsesQuietly) {
    const BigNumber loaded = Platform::Json::FromJson<BigNumber>(R"({"stringValue":"not a number"})");
    EXPECT_EQ(loaded.Value(), 0);
    // Loading keeps unreadable text as it came, unlike the constructor, and logs nothing.
    EXPECT_EQ(loaded.stringValue(), "not a number");

    BigNumber number(5);
    Platform::Json::FromJson(R"({"stringValue":"  -17 "})", number);
    EXPECT_EQ(number.Value(), -17);
    // The number held -17 before this load. A failed parse sets it to 0 and does not leave the old
    // value in place.
    Platform::Json::FromJson(R"({"stringValue":"x"})", number);
    EXPECT_EQ(number.Value(), 0);
    EXPECT_EQ(number.stringValue(), "x");
    EXPECT_TRUE(Errors().empty());
}

struct Score {
    std::string name;
    BigNumber score;
    std::vector<BigNumber> history;
};
// The description must stand in the namespace of the struct. The JSON below has its keys in the
// order of this member list.
BOOST_DESCRIBE_STRUCT(Score, (), (name, score, history))

TEST_F(BigNumberTest, JsonRoundTrip) {
    // The two history entries are made from numbers and have no text yet, so the JSON also proves
    // that nested values are brought up to date before writing.
    Score record{"p", BigNumber(kForty), {BigNumber(1), BigNumber(BigInteger::Pow(10, 30))}};
    const std::string json = Platform::Json::ToJson(record);
    EXPECT_EQ(json, std::string(R"({"name":"p","score":{"stringValue":")") + kForty +
                        R"("},"history":[{"stringValue":"1"},{"stringValue":"1000000000000000000000000000000"}]})");
    const Score back = Platform::Json::FromJson<Score>(json);
    EXPECT_EQ(back.score, record.score);
    EXPECT_EQ(back.history, record.history);

    // A missing text and a null entry both load as zero, but a value of the wrong JSON type is an
    // error, even a number where the text is expected.
    const Score partial = Platform::Json::FromJson<Score>(R"({"score":{},"history":[null]})");
    EXPECT_EQ(partial.score.Value(), 0);
    EXPECT_EQ(partial.history.at(0).Value(), 0);
    EXPECT_THROW(Platform::Json::FromJson<Score>(R"({"score":{"stringValue":5}})"), Platform::SerializationException);
    EXPECT_THROW(Platform::Json::FromJson<Score>(R"({"score":"5"})"), Platform::SerializationException);
}

TEST_F(BigNumberTest, ComparesAndHashesByValue) {
    const BigNumber a("+0042");
    const BigNumber b(42);
    const BigNumber c(BigInteger::Parse(kForty));
    EXPECT_TRUE(a.Equals(b));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_LT(a, c);
    EXPECT_LE(a, b);
    EXPECT_GT(c, b);
    EXPECT_GE(c, c);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // The value's hash moved by 1101458105, wrapping in 32 bits.
    for (const BigNumber& n : {a, c, BigNumber(-1), BigNumber(0)}) {
        // The addition is done on unsigned values, because signed overflow is undefined in C++
        // while unsigned arithmetic wraps.
        const auto expected =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(n.Value().GetHashCode()) + 1101458105u);
        EXPECT_EQ(n.GetHashCode(), expected);
    }
    // Numbers with different texts but equal values must share a hash, or the set would hold 3
    // entries.
    EXPECT_EQ((std::unordered_set<BigNumber>{a, b, c}).size(), 2u);
}

TEST_F(BigNumberTest, Arithmetic) {
    const BigNumber big(kForty);
    EXPECT_EQ((big + 10).Value().ToString(), "1234567890123456789012345678901234567900");
    EXPECT_EQ((big - BigInteger::Parse(kForty)).Value(), 0);
    EXPECT_EQ((big * 2).Value().ToString(), "2469135780246913578024691357802469135780");
    EXPECT_EQ((big / 1000).Value().ToString(), "1234567890123456789012345678901234567");
    // Division cuts toward zero: -3.5 becomes -3, not -4.
    EXPECT_EQ((BigNumber(-7) / 2).Value(), -3);
    EXPECT_EQ((big + big).Value().ToString(), "2469135780246913578024691357802469135780");
    EXPECT_EQ(big.stringValue(), kForty);
    // ToString on the number itself gives the short form for display. The full digits come from
    // the value's own ToString.
    EXPECT_EQ(big.ToString(), "1,23aj");
    EXPECT_THROW(big / 0, Platform::Exception);
}

TEST_F(BigNumberTest, CompressedInts) {
    struct Case {
        int packed;
        int digits;
        const char* value;
    };
    // The last digits are the number and those in front count the zeros to append: 4123 with 3
    // digits is 123 and 4 zeros, or 1230000. An int with no more digits than asked for is the
    // number itself, also when the digit count is larger than an int can have, as with 12.
    const Case cases[] = {
        {12, 3, "12"},
        {999, 3, "999"},
        {1000, 3, "0"},  // no packed value looks like this: its digit part would start with 0
        {1123, 3, "1230"},
        {4123, 3, "1230000"},
        {37123, 3, "1230000000000000000000000000000000000000"},
        {-5, 3, "-5"},
        {2000000000, 12, "2000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packed);
        EXPECT_EQ(BigNumber::FromCompressedInt(c.packed, c.digits).ToString(), c.value);
    }
    EXPECT_THROW(BigNumber::FromCompressedInt(5, 0), Platform::ArgumentOutOfRangeException);
}

TEST_F(BigNumberTest, ConvertToCompressedInt) {
    struct Case {
        const char* value;
        int digits;
        int packed;
    };
    // This packing is not the one of ToCompressedInt: 1234 with 3 digits gives 123 here and 1123
    // there, so the results of the two cannot be mixed.
    const Case cases[] = {
        {"9", 3, 0},      {"-500", 3, 0},      {"1200", 3, 2120},       {"100", 3, 1100},
        {"1234", 3, 123}, {"1000000", 2, 510}, {"1000000000000", 9, 0},  // "11" + "100000000" does not fit an int
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(BigNumber(c.value).ConvertToCompressedInt(c.digits), c.packed);
    }
    // 50 has fewer digits than the 3 asked for, and that throws, while the single digit 9 gives 0.
    EXPECT_THROW(BigNumber(50).ConvertToCompressedInt(3), Platform::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace OrvaneFramework
