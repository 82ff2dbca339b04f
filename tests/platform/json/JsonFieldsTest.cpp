/*
 * Covers access to single fields of described records by name, and the hooks that run around
 * loading and saving. The field list and the accessors are tried on the shared sample records,
 * while Counted and Totals exist to count hook calls at each level of a nested record. Expected
 * counts rest on one rule: one read or write of a record runs its hook once.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "TestRecords.h"

namespace JsonTest {

struct Counted {
    int value = 0;
    // Mutable because the save hook is const yet has to count.
    mutable int saves = 0;
    int loads = 0;
    void OnBeforeSerialize() const { ++saves; }
    void OnAfterDeserialize() { ++loads; }
};
// Only value is described, so the two counters never show up in the JSON and can't be changed by
// reading it.
BOOST_DESCRIBE_STRUCT(Counted, (), (value))

// Its after-load hook sees the children already read.
struct Totals {
    Counted single;
    std::vector<Counted> items;
    int total = 0;
    mutable int saves = 0;
    void OnBeforeSerialize() const { ++saves; }
    void OnAfterDeserialize() {
        // The sum starts from single.value, so it is right only if both single and items were
        // filled before this hook runs.
        total = std::accumulate(items.begin(), items.end(), single.value,
                                [](int sum, const Counted& c) { return sum + c.value; });
    }
};
BOOST_DESCRIBE_STRUCT(Totals, (), (single, items))

}  // namespace JsonTest

namespace Platform::Json {
namespace {

using namespace JsonTest;

TEST(JsonFieldsTest, FieldsListNamesKindsAndTypesInKeyOrder) {
    struct Expected {
        std::string_view name;
        FieldKind kind;
        std::string_view typeName;
    };
    const Expected expected[] = {
        {"id", FieldKind::String, "string"},
        {"titleKey", FieldKind::String, "string"},
        {"targetAmount", FieldKind::Integer, "int"},
        {"repeatable", FieldKind::Bool, "bool"},
    };
    const auto fields = Fields<RepeatableQuestConfig>();
    // An assertion and not an expectation, as the loop below uses the same index for both lists.
    ASSERT_EQ(fields.size(), std::size(expected));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].name, expected[i].name);
        EXPECT_EQ(fields[i].kind, expected[i].kind);
        EXPECT_EQ(fields[i].typeName, expected[i].typeName);
    }
    const auto all = Fields<Everything>();
    // The name has to be a field of Everything, because the search result is dereferenced straight
    // away.
    const auto kindOf = [&](std::string_view name) {
        return std::find_if(all.begin(), all.end(), [&](const FieldInfo& f) { return f.name == name; })->kind;
    };
    EXPECT_EQ(kindOf("ratio"), FieldKind::Float);
    EXPECT_EQ(kindOf("status"), FieldKind::Enum);
    EXPECT_EQ(kindOf("maybe"), FieldKind::Optional);
    EXPECT_EQ(kindOf("triple"), FieldKind::Array);
    EXPECT_EQ(kindOf("byName"), FieldKind::Map);
    EXPECT_EQ(kindOf("nested"), FieldKind::Record);
    EXPECT_EQ(kindOf("extra"), FieldKind::Value);
    EXPECT_EQ(kindOf("icon"), FieldKind::Custom);
}

TEST(JsonFieldsTest, GetAndSetAFieldByName) {
    RepeatableQuestConfig quest;
    quest.id = "q";
    quest.targetAmount = 3;
    EXPECT_EQ(GetField(quest, "id"), boost::json::value("q"));
    EXPECT_EQ(GetField(quest, "targetAmount"), boost::json::value(3));

    SetField(quest, "targetAmount", 12);
    SetField(quest, "titleKey", "Quest.Title");
    EXPECT_EQ(quest.targetAmount, 12);
    EXPECT_EQ(quest.titleKey, "Quest.Title");

    Everything e;
    // The element gives only reward, so startAmount and rewardClaimed come from the defaults of
    // Step and appear when the field is read back.
    SetField(e, "steps", Parse(R"([{"reward":2}])"));
    EXPECT_EQ(e.steps, (std::vector<Step>{{2, 0, false}}));
    EXPECT_EQ(ToJson(GetField(e, "steps")), R"([{"reward":2,"startAmount":0,"rewardClaimed":false}])");
}

TEST(JsonFieldsTest, FieldLookupErrors) {
    RepeatableQuestConfig quest;
    EXPECT_THROW(GetField(quest, "missing"), KeyNotFoundException);
    EXPECT_THROW(SetField(quest, "missing", 1), KeyNotFoundException);
    try {
        SetField(quest, "targetAmount", "many");
        ADD_FAILURE() << "no error";
    } catch (const SerializationException& error) {
        // The message starts with the field name just as it does when a whole record is read.
        EXPECT_EQ(error.Message(), "targetAmount: expected an integer, got a string");
    }
}

TEST(JsonFieldsTest, HooksRunForEveryRecordReadOrWritten) {
    Totals totals;
    totals.single.value = 1;
    totals.items = {{2}, {3}};
    // One write as text and one as a value give two saves on the outer record, on single and on
    // each item.
    ToJson(totals);
    ToValue(totals);
    EXPECT_EQ(totals.saves, 2);
    EXPECT_EQ(totals.single.saves, 2);
    EXPECT_EQ(totals.items[1].saves, 2);

    const auto read = FromJson<Totals>(R"({"single":{"value":4},"items":[{"value":5},{"value":6}]})");
    // 4 from single plus 5 and 6 from the items.
    EXPECT_EQ(read.total, 15);
    EXPECT_EQ(read.single.loads, 1);
    EXPECT_EQ(read.items[0].loads, 1);
    EXPECT_EQ(read.items[1].loads, 1);

    Counted counted;
    // Setting one field counts as a load of the whole record and getting one counts as a save, so
    // each hook runs once here.
    SetField(counted, "value", 3);
    GetField(counted, "value");
    EXPECT_EQ(counted.loads, 1);
    EXPECT_EQ(counted.saves, 1);
}

}  // namespace
}  // namespace Platform::Json
