/*
 * Pins down how JSON text is read into records: what happens to absent, unknown and null keys,
 * which number and enum forms are accepted, and how errors are worded. Many tests read into an
 * Everything that already holds values, because the reader updates a record in place and the old
 * contents decide what is left afterwards. Failures must surface as SerializationException, with
 * the path to the field in front of the reason when a field is to blame.
 */
#include <gtest/gtest.h>

#include "TestRecords.h"

namespace Platform::Json {
namespace {

using namespace JsonTest;

TEST(JsonReadTest, MissingKeysKeepTheCurrentValues) {
    Everything e;
    e.number = 4;
    e.text = "kept";
    e.steps = {{1, 1, true}};
    e.nested = {2, 3, true};
    e.maybe = 8;
    // A nested record is merged like the outer one: reward becomes 7 while startAmount 3 and
    // rewardClaimed true stay.
    FromJson(R"({"number":5,"nested":{"reward":7}})", e);
    EXPECT_EQ(e.number, 5);
    EXPECT_EQ(e.text, "kept");
    EXPECT_EQ(e.steps, (std::vector<Step>{{1, 1, true}}));
    EXPECT_EQ(e.nested, (Step{7, 3, true}));
    EXPECT_EQ(e.maybe, 8);
}

TEST(JsonReadTest, KeysWithoutFieldsAreIgnored) {
    // QuestConfig has no repeatable field, so that key is skipped just like $type and the nested
    // unknown object.
    const auto quest = FromJson<QuestConfig>(R"({"$type":"RepeatableQuestConfig","id":"q","unknown":{"deep":[1]},)"
                                             R"("repeatable":true,"targetAmount":3})");
    EXPECT_EQ(quest.id, "q");
    EXPECT_EQ(quest.targetAmount, 3);
}

TEST(JsonReadTest, ListsAndMapsAreReplacedWhole) {
    Everything e;
    e.steps = {{1, 1, true}, {2, 2, true}};
    e.counts = {{"old", 1}};
    FromJson(R"({"steps":[{"reward":9}],"counts":{"new":2}})", e);
    // The element read starts from a fresh record, not from the old first element.
    EXPECT_EQ(e.steps, (std::vector<Step>{{9, 0, false}}));
    // The old key is gone: a map is not merged key by key.
    EXPECT_EQ(e.counts, (std::map<std::string, int>{{"new", 2}}));
}

TEST(JsonReadTest, NullIsTheEmptyValueOfTextsListsMapsOptionalsAndRecords) {
    Everything e;
    e.text = "x";
    e.steps = {{1, 1, true}};
    e.counts = {{"a", 1}};
    e.maybe = 1;
    e.nested = {1, 1, true};
    // Null differs from an absent key: it resets nested to a default Step instead of keeping the
    // old one. Numbers have no empty value, so null is an error for them, as the error table below
    // shows.
    FromJson(R"({"text":null,"steps":null,"counts":null,"maybe":null,"nested":null,"extra":null})", e);
    EXPECT_EQ(e.text, "");
    EXPECT_TRUE(e.steps.empty());
    EXPECT_TRUE(e.counts.empty());
    EXPECT_FALSE(e.maybe.has_value());
    EXPECT_EQ(e.nested, Step{});
    EXPECT_TRUE(e.extra.is_null());
}

TEST(JsonReadTest, OptionalReadsAValueOrNull) {
    struct Case {
        const char* text;
        std::optional<int> before;
        std::optional<int> after;
    };
    // The second and third cases show the difference that matters: starting from 4, an absent key
    // keeps 4 and null clears it.
    const Case cases[] = {
        {R"({})", std::nullopt, std::nullopt}, {R"({})", 4, 4},          {R"({"maybe":null})", 4, std::nullopt},
        {R"({"maybe":6})", std::nullopt, 6},   {R"({"maybe":6})", 4, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Everything e;
        e.maybe = c.before;
        FromJson(c.text, e);
        EXPECT_EQ(e.maybe, c.after);
    }
}

TEST(JsonReadTest, NumbersConvertWhenExact) {
    // A fraction or exponent is fine as long as the value is whole and fits: 3.0 gives 3 and -4e3
    // gives -4000. ubig occurs twice and the last one wins. That value, 2^64 - 1, has no exact
    // double, so it has to be read as an integer.
    const auto e = FromJson<Everything>(R"({"number":3.0,"big":-4e3,"ubig":1e19,"ratio":2,"precise":7,)"
                                        R"("tiny":-128,"byte":255.0,"ubig":18446744073709551615})");
    EXPECT_EQ(e.number, 3);
    EXPECT_EQ(e.big, -4000);
    EXPECT_EQ(e.ratio, 2.0f);
    EXPECT_EQ(e.precise, 7.0);
    EXPECT_EQ(e.tiny, -128);
    EXPECT_EQ(e.byte, 255);
    EXPECT_EQ(e.ubig, 18446744073709551615u);
}

TEST(JsonReadTest, EnumsReadNumbersAndOptedInNames) {
    struct Case {
        const char* text;
        Status status;
        Color color;
    };
    // Only Color is opted in to names, and it still accepts numbers: 2 is Blue. Status reads
    // numbers only, with Rewarded at 5.
    const Case cases[] = {
        {R"({"status":5,"color":2})", Status::Rewarded, Color::Blue},
        {R"({"status":1,"color":"Green"})", Status::Completed, Color::Green},
        // Numbers without a name pass through as the backend sent them.
        {R"({"status":3,"color":9})", static_cast<Status>(3), static_cast<Color>(9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto e = FromJson<Everything>(c.text);
        EXPECT_EQ(e.status, c.status);
        EXPECT_EQ(e.color, c.color);
    }
    // A value without a name is written as its number, so it survives a round trip even for an
    // enum that uses names.
    EXPECT_EQ(ToJson(static_cast<Color>(9)), "9");
    EXPECT_EQ(ToJson(Color::Green), R"("Green")");
    EXPECT_EQ(ToJson(Status::Completed), "1");
}

TEST(JsonReadTest, CustomTypesReadThroughTheirFunctions) {
    // The extra key x does no harm because FromJsonValue looks up Path and nothing else.
    EXPECT_EQ(FromJson<Everything>(R"({"icon":{"Path":"Icons/Star","x":1}})").icon.path, "Icons/Star");
    EXPECT_EQ(FromJson<SpriteLink>(R"({"Path":"a"})").path, "a");
    EXPECT_EQ(ToJson(std::vector<SpriteLink>{{"a"}, {"b"}}), R"([{"Path":"a"},{"Path":"b"}])");
}

TEST(JsonReadTest, ErrorsNameTheFieldAndNeverEscapeAsOtherExceptions) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Paths join keys with dots and give zero-based indexes in brackets, so steps[2] is the third
    // element. 1e400 exceeds even a double and is reported as inf for an int. 9223372036854775808
    // is 2^63, one past the largest int64. The two icon cases come from exceptions thrown inside
    // FromJsonValue, by at and as_object, which are turned into the common type with the field
    // name in front. Syntax errors give an offset instead of a path: in {"number":1}x the stray x
    // is at 12.
    const Case cases[] = {
        {R"({"steps":[{},{},{"reward":"x"}]})", "steps[2].reward: expected an integer, got a string"},
        {R"({"nested":{"reward":1.5}})", "nested.reward: expected an integer, got 1.5"},
        {R"({"byName":{"k":{"rewardClaimed":0}}})", "byName.k.rewardClaimed: expected a boolean, got a number"},
        {R"({"counts":{"a":"b"}})", "counts.a: expected an integer, got a string"},
        {R"({"tiny":128})", "tiny: number 128 is out of range [-128, 127]"},
        {R"({"byte":-1})", "byte: number -1 is out of range [0, 255]"},
        {R"({"usmall":65536.0})", "usmall: number 65536 is out of range [0, 65535]"},
        {R"({"big":9223372036854775808})",
         "big: number 9223372036854775808 is out of range [-9223372036854775808, 9223372036854775807]"},
        {R"({"ubig":1e20})", "ubig: number 1e+20 is out of range [0, 18446744073709551615]"},
        {R"({"number":1e400})", "number: number inf is out of range [-2147483648, 2147483647]"},
        {R"({"ratio":1e39})", "ratio: number 1e+39 is out of range of a float"},
        {R"({"precise":-1e400})", "precise: number out of range of a double"},
        {R"({"number":null})", "number: expected an integer, got null"},
        {R"({"ratio":"1"})", "ratio: expected a number, got a string"},
        {R"({"flag":1})", "flag: expected a boolean, got a number"},
        {R"({"text":5})", "text: expected a string, got a number"},
        {R"({"steps":{}})", "steps: expected an array, got an object"},
        {R"({"nested":[]})", "nested: expected an object, got an array"},
        {R"({"triple":[1,2]})", "triple: expected an array of 3 elements, got 2"},
        {R"({"status":"Active"})", "status: expected an integer, got a string"},
        {R"({"color":"Purple"})", "color: \"Purple\" is not a name of Color"},
        {R"({"icon":{"path":"x"}})", "icon: out of range"},
        {R"({"icon":"x"})", "icon: not an object"},
        {R"([1])", "expected an object, got an array"},
        {"", "Invalid JSON at offset 0: incomplete JSON"},
        {R"({"number":)", "Invalid JSON at offset 10: incomplete JSON"},
        {R"({"number":1}x)", "Invalid JSON at offset 12: extra data"},
        {R"({'number':1})", "Invalid JSON at offset 1: syntax error"},
        {R"({"number":1,})", "Invalid JSON at offset 12: syntax error"},
        {"\"\xFF\"", "Invalid JSON at offset 1: syntax error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Everything e;
        // Only SerializationException is caught, so an exception of another type leaves the test
        // body and fails the test.
        try {
            FromJson(c.text, e);
            ADD_FAILURE() << "no error";
        } catch (const SerializationException& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
    }
}

TEST(JsonReadTest, MalformedTextLeavesTheTargetUntouched) {
    Everything e;
    e.number = 4;
    // The 5 comes before the point where the text breaks off, so the test passes only if the whole
    // text is parsed before the first field is assigned.
    EXPECT_THROW(FromJson(R"({"number":5,"text":)", e), SerializationException);
    EXPECT_EQ(e.number, 4);
}

}  // namespace
}  // namespace Platform::Json
