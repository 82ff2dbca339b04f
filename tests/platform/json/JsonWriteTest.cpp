/*
 * Pins down the exact text the writer produces and that reading it back gives the same data. Each
 * check is made for both outputs where it matters, the direct text of ToJson and the
 * boost::json::value of ToValue, which must agree. Filled and kFilledText are two views of one
 * record, so a change to either, or to the fields of Everything, needs the matching change in the
 * other.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "TestRecords.h"

namespace Platform::Json {
namespace {

using namespace JsonTest;

// Holds a value other than the default in each field except nothing, so a field that is skipped on
// writing or reading breaks the comparison. Several numbers sit at the limits of their types.
Everything Filled() {
    Everything e;
    e.flag = true;
    e.tiny = -128;
    e.byte = 255;
    e.small = -32768;
    e.usmall = 65535;
    e.number = -7;
    // Above the largest int, 2147483647, so a detour through a signed 32-bit type would show.
    e.unumber = 4000000000u;
    e.big = std::numeric_limits<std::int64_t>::min();
    e.ubig = std::numeric_limits<std::uint64_t>::max();
    e.ratio = 0.1f;
    e.precise = 2.5e-8;
    e.text = "quote\" slash\\ line\n";
    e.status = Status::Rewarded;
    e.color = Color::Blue;
    e.maybe = 3;
    e.steps = {{1, 2, true}, {3, 4, false}};
    e.triple = {7, 8, 9};
    // Both maps are filled out of key order. The expected text has a before b and m before z, and
    // as byName is an unordered_map, its keys have to be sorted on writing.
    e.counts = {{"b", 2}, {"a", 1}};
    e.byName = {{"z", {5, 0, false}}, {"m", {6, 0, true}}};
    e.nested = {10, 9000000000, true};
    e.extra = Parse(R"({"free":[1,"x",null]})");
    e.icon = {"Sprites/Coin"};
    e.secret = Secret("123");
    return e;
}

// Keys follow the order in which Everything is described. The empty optional nothing is written as
// null and not left out.
const char* const kFilledText =
    R"({"flag":true,"tiny":-128,"byte":255,"small":-32768,"usmall":65535,"number":-7,"unumber":4000000000,)"
    R"("big":-9223372036854775808,"ubig":18446744073709551615,"ratio":0.1,"precise":2.5e-08,)"
    R"("text":"quote\" slash\\ line\n","status":5,"color":"Blue","maybe":3,"nothing":null,)"
    R"("steps":[{"reward":1,"startAmount":2,"rewardClaimed":true},{"reward":3,"startAmount":4,"rewardClaimed":false}],)"
    R"("triple":[7,8,9],"counts":{"a":1,"b":2},)"
    R"("byName":{"m":{"reward":6,"startAmount":0,"rewardClaimed":true},"z":{"reward":5,"startAmount":0,"rewardClaimed":false}},)"
    R"("nested":{"reward":10,"startAmount":9000000000,"rewardClaimed":true},"extra":{"free":[1,"x",null]},)"
    R"("icon":{"Path":"Sprites/Coin"},"secret":{"stringValue":"123"}})";

TEST(JsonWriteTest, EveryFieldKindRoundTripsWithExactText) {
    const auto record = Filled();
    EXPECT_EQ(ToJson(record), kFilledText);
    // Compares all members through the defaulted operator==, so one lost field is enough to fail.
    EXPECT_EQ(FromJson<Everything>(kFilledText), record);
    // The value form holds the same document, keys in the same order.
    EXPECT_EQ(ToJson(ToValue(record)), kFilledText);
    EXPECT_EQ(FromValue<Everything>(ToValue(record)), record);
}

TEST(JsonWriteTest, BaseFieldsComeFirst) {
    // The keys come from three levels: id and titleKey from ItemConfig, targetAmount from
    // QuestConfig, then repeatable.
    RepeatableQuestConfig quest;
    quest.id = "q1";
    quest.titleKey = "Title";
    quest.targetAmount = 5;
    quest.repeatable = true;
    const char* const text = R"({"id":"q1","titleKey":"Title","targetAmount":5,"repeatable":true})";
    EXPECT_EQ(ToJson(quest), text);
    EXPECT_EQ(ToJson(ToValue(quest)), text);
}

TEST(JsonWriteTest, NumbersTakeTheirShortestExactForm) {
    struct Case {
        float value;
        const char* text;
    };
    // The shortest digits that read back to the same float are enough: the smallest denormal is
    // about 1.4e-45, yet 1e-45 already rounds to it. Whole values drop the fraction, except
    // negative zero, which keeps it because an integer has no negative zero.
    const Case floats[] = {
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1.0f, "1"},
        {-0.0f, "-0.0"},
        {-0.5f, "-0.5"},
        {16777216.0f, "16777216"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const auto& c : floats) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToJson(c.value), c.text);
        EXPECT_EQ(ToJson(ToValue(c.value)), c.text);
        // This comparison treats -0.0 and 0.0 as equal; the bitwise sweep in the next test tells
        // them apart.
        EXPECT_EQ(FromJson<float>(c.text), c.value);
    }
    EXPECT_EQ(ToJson(0.1), "0.1");
    EXPECT_EQ(ToJson(1e21), "1e+21");
    EXPECT_EQ(ToJson(5e-324), "5e-324");
}

TEST(JsonWriteTest, FloatsReadBackBitForBit) {
    // A sweep over the whole range of finite floats, both through the text and through the value form.
    for (std::uint32_t bits = 0; bits < 0x7F800000u; bits += 40009u) {
        // 0x7F800000 is the bit pattern of infinity, so the patterns below it are the finite
        // floats from zero up, and negating each covers the other half. The first round tests 0.0
        // and -0.0.
        for (const float value : {std::bit_cast<float>(bits), -std::bit_cast<float>(bits)}) {
            const auto text = ToJson(value);
            // Bits are compared because == would accept a lost sign of zero.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(FromJson<float>(text)), std::bit_cast<std::uint32_t>(value)) << text;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(FromValue<float>(ToValue(value))),
                      std::bit_cast<std::uint32_t>(value))
                << text;
            ASSERT_EQ(ToJson(ToValue(value)), text);
        }
    }
}

TEST(JsonWriteTest, TextIsEscapedAndAlwaysValid) {
    struct Case {
        std::string text;
        const char* json;
    };
    // The second text needs its length of 13 because a nul sits in the middle. Valid multi-byte
    // characters pass through unescaped. Malformed input gives one U+FFFD per byte: two for the
    // cut sequence, three for the surrogate. The literals are split before b, which would
    // otherwise be taken as another hex digit.
    const Case cases[] = {
        {"plain", R"("plain")"},
        {std::string("tab\tnul\0bell\x07", 13), R"("tab\tnul\u0000bell\u0007")"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
        // Malformed bytes become U+FFFD: a stray byte, a cut sequence, an encoded surrogate.
        {"a\xFF"
         "b",
         "\"a\xEF\xBF\xBD"
         "b\""},
        {"cut\xE2\x82", "\"cut\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto json = ToJson(c.text);
        EXPECT_EQ(json, c.json);
        EXPECT_NO_THROW(Parse(json));
    }
}

TEST(JsonWriteTest, NonFiniteNumbersAreErrorsNamingTheField) {
    struct Case {
        float ratio;
        double precise;
        const char* message;
    };
    // The field that is not under test is 0, so the name in the message can only come from the bad
    // one.
    const Case cases[] = {
        {std::nanf(""), 0, "ratio: NaN has no JSON form"},
        {0, -std::numeric_limits<double>::infinity(), "precise: infinity has no JSON form"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Everything e;
        e.ratio = c.ratio;
        e.precise = c.precise;
        // The unary plus turns both lambdas into plain function pointers of one type, which the
        // braced list needs.
        for (const auto& write : {+[](const Everything& r) { ToJson(r); }, +[](const Everything& r) { ToValue(r); }}) {
            try {
                write(e);
                ADD_FAILURE() << "no error";
            } catch (const SerializationException& error) {
                EXPECT_EQ(error.Message(), c.message);
            }
        }
    }
}

}  // namespace
}  // namespace Platform::Json
