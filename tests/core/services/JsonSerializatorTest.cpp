/*
 * Checks that a described record is stored in PlayerPrefs as compact JSON under its type's
 * unqualified name, and that it is read back from there, also by the serializer of a later run.
 * The fixture registers the serializer, builds an app and keeps the app's instance in `cache`;
 * Restart does the same again over the settings already stored. Tests look at the stored text
 * directly and at the error log, since refused writes and damaged entries are reported there and
 * not thrown to the caller.
 */
#include "core/services/JsonSerializator.h"

#include "ServiceTestSupport.h"

#include "platform/engine/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Records {

// Stored by number, Angry as 1, so changing these values changes the meaning of entries already
// stored.
enum class Mood { Calm = 0, Angry = 1 };

struct Badge {
    std::string name;
    int level = 0;
};
// Boost.Describe exposes just the members listed here; a new field that is not added to the list
// stays invisible to code that walks the description.
BOOST_DESCRIBE_STRUCT(Badge, (), (name, level))

struct RateUsState {
    bool wasGameRated = false;
};
BOOST_DESCRIBE_STRUCT(RateUsState, (), (wasGameRated))

struct Profile {
    std::string name = "guest";
    Mood mood = Mood::Calm;
    std::vector<Badge> badges;
    int visits = 0;
};
BOOST_DESCRIBE_STRUCT(Profile, (), (name, mood, badges, visits))

// A record that lives in another class: its entry is named without the class.
struct Outer {
    struct Inner {
        int value = 0;
    };
};
BOOST_DESCRIBE_STRUCT(Outer::Inner, (), (value))

}  // namespace Records

namespace Other {
// The same short name as Records::RateUsState, in another namespace: the same entry.
struct RateUsState {
    bool wasGameRated = true;
    int asked = 0;
};
BOOST_DESCRIBE_STRUCT(RateUsState, (), (wasGameRated, asked))
}  // namespace Other

namespace {

using namespace OrvaneFramework;
using Platform::LogType;
using Platform::PlayerPrefs;
using Records::Profile;
using Records::RateUsState;

class JsonSerializatorTest : public ServiceTesting::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // Registered before CreateApp, so that the app has an implementation to hand out as its
        // ISerializator.
        factory.Add<JsonSerializator, ISerializator>();
        StartRun();
        CreateApp();
        cache = app().Serializator();
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a
        // null cache.
        ASSERT_NE(cache, nullptr);
    }
    // The cache of a new run on the same stored settings.
    ISerializator& Restart() {
        // `cache` is not updated here and still points at the earlier run's serializer; a test
        // that goes on after a restart must use the returned one.
        StartRun();
        CreateApp();
        return *app().Serializator();
    }

    ISerializator* cache = nullptr;
};

TEST_F(JsonSerializatorTest, ARecordIsStoredAsCompactJsonUnderItsShortName) {
    struct Case {
        std::string key;
        std::function<void(ISerializator&)> write;
        std::string json;
    };
    const Case cases[] = {
        {"RateUsState", [](ISerializator& s) { s.Serialize(RateUsState{true}); }, R"({"wasGameRated":true})"},
        {"Profile",
         [](ISerializator& s) {
             s.Serialize(Profile{"ann", Records::Mood::Angry, {{"gold", 2}}, 7});
         },
         R"({"name":"ann","mood":1,"badges":[{"name":"gold","level":2}],"visits":7})"},
        {"Inner", [](ISerializator& s) { s.Serialize(Records::Outer::Inner{5}); }, R"({"value":5})"},
    };
    for (const auto& c : cases) {
        c.write(*cache);
        // Compares the stored text itself, so that a mistake shared by writing and reading cannot
        // cancel itself out.
        EXPECT_EQ(PlayerPrefs::GetString(c.key), c.json) << c.key;
    }
}

TEST_F(JsonSerializatorTest, WhatIsWrittenIsReadBackInTheNextRun) {
    cache->Serialize(Profile{"ann", Records::Mood::Angry, {{"gold", 2}, {"silver", 1}}, 7});
    ISerializator& next = Restart();
    ASSERT_TRUE(next.Exists<Profile>());
    const auto read = next.Deserialize<Profile>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "ann");
    EXPECT_EQ(read->mood, Records::Mood::Angry);
    ASSERT_EQ(read->badges.size(), 2u);
    EXPECT_EQ(read->badges[1].name, "silver");
    EXPECT_EQ(read->visits, 7);
}

TEST_F(JsonSerializatorTest, OverwriteInPlaceKeepsTheFieldsTheStoredTextLacks) {
    // Written past the serializer, to get a text that has no name and no badges: visits goes from
    // 0 to 3 and the other two keep what the caller's object held.
    PlayerPrefs::SetString("Profile", R"({"visits":3})");
    Profile profile{"bob", Records::Mood::Angry, {{"gold", 1}}, 0};
    Profile& same = cache->Deserialize(profile);
    EXPECT_EQ(&same, &profile);
    EXPECT_EQ(profile.visits, 3);
    EXPECT_EQ(profile.name, "bob");
    EXPECT_EQ(profile.badges.size(), 1u);

    // With no entry at all the caller's object must come through as it was, visits still 9.
    cache->Delete<Profile>();
    Profile untouched{"cid", Records::Mood::Calm, {}, 9};
    cache->Deserialize(untouched);
    EXPECT_EQ(untouched.name, "cid");
    EXPECT_EQ(untouched.visits, 9);
}

TEST_F(JsonSerializatorTest, ADamagedEntryIsReportedAndReadsAsNothing) {
    struct Case {
        const char* stored;
        const char* message;
    };
    const Case cases[] = {
        {"{\"visits\":", "Invalid JSON"},
        {R"({"visits":"many"})", "visits: expected an integer"},
        {R"({"name":"eve","badges":[{"name":"gold","level":1}],"visits":"many"})", "visits: expected an integer"},
        {"", "Invalid JSON"},
    };
    for (const auto& c : cases) {
        // Cleared before each read, so that the one error expected below belongs to that read
        // alone.
        log().Clear();
        PlayerPrefs::SetString("Profile", c.stored);
        EXPECT_FALSE(cache->Deserialize<Profile>()) << c.stored;
        const auto errors = log().Messages(LogType::Error);
        ASSERT_EQ(errors.size(), 1u) << c.stored;
        // Compares the start only, which leaves room for the parser's own details after the
        // message.
        EXPECT_TRUE(
            errors[0].starts_with("Cannot deserialize object of type <b>Profile</b>: " + std::string(c.message)))
            << errors[0];

        log().Clear();
        // The overwriting form must not fill half a record. In the third case name and badges are
        // sound and come before the bad visits, yet "eve" and the gold badge must not reach the
        // object.
        Profile kept{"dee", Records::Mood::Calm, {}, 4};
        cache->Deserialize(kept);
        EXPECT_EQ(kept.name, "dee") << c.stored;
        EXPECT_TRUE(kept.badges.empty()) << c.stored;
        EXPECT_EQ(log().Count(LogType::Error), 1u);
    }
}

TEST_F(JsonSerializatorTest, WritingAnExistingRecordWithoutOverwriteChangesNothing) {
    cache->Serialize(RateUsState{false});
    log().Clear();
    // Passing false for overwrite refuses the write when the entry exists: one error is logged and
    // the earlier text stays.
    cache->Serialize(RateUsState{true}, false);
    EXPECT_EQ(PlayerPrefs::GetString("RateUsState"), R"({"wasGameRated":false})");
    EXPECT_EQ(log().Messages(LogType::Error),
              std::vector<std::string>{"Cannot serialize object of type <b>RateUsState</b>. Already exists!"});

    cache->Serialize(RateUsState{true}, true);
    EXPECT_EQ(Restart().Deserialize<RateUsState>()->wasGameRated, true);
}

TEST_F(JsonSerializatorTest, DeleteRemovesTheEntryAndAMissingOneIsNothing) {
    cache->Delete<RateUsState>();
    EXPECT_FALSE(cache->Exists<RateUsState>());
    EXPECT_FALSE(cache->Deserialize<RateUsState>());
    // The untyped form reports a missing entry as an empty std::any, the counterpart of the empty
    // result above.
    EXPECT_FALSE(cache->Deserialize(RecordType::Of<RateUsState>()).has_value());
    cache->Serialize(RateUsState{true});
    cache->Delete<RateUsState>();
    EXPECT_FALSE(cache->Exists<RateUsState>());
    // Deleting or reading what is not there is an ordinary case and must not log an error, unlike
    // a damaged entry.
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

TEST_F(JsonSerializatorTest, RecordsWithTheSameShortNameShareOneEntry) {
    cache->Serialize(Other::RateUsState{false, 3});
    EXPECT_TRUE(cache->Exists<RateUsState>());
    EXPECT_FALSE(cache->Deserialize<RateUsState>()->wasGameRated);
    cache->Serialize(RateUsState{true});
    const auto other = cache->Deserialize<Other::RateUsState>();
    EXPECT_TRUE(other->wasGameRated);
    // The second write replaced the whole entry, so the 3 stored before is gone and the field
    // falls back to its default.
    EXPECT_EQ(other->asked, 0);
}

TEST_F(JsonSerializatorTest, TheUntypedFormsTakeARecordTypeAndARecordOfIt) {
    const RecordType& type = RecordType::Of<RateUsState>();
    EXPECT_EQ(type.Name(), "RateUsState");
    cache->Serialize(std::any(RateUsState{true}), type, true);
    const std::any read = cache->Deserialize(type);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(std::any_cast<RateUsState>(read).wasGameRated);
    // The std::any must hold the very type that the RecordType describes. The mismatch throws
    // before anything is written, so the entry checked next is still the earlier one.
    EXPECT_THROW(cache->Serialize(std::any(Profile{}), type, true), Platform::InvalidCastException);
    EXPECT_EQ(PlayerPrefs::GetString("RateUsState"), R"({"wasGameRated":true})");
}

TEST_F(JsonSerializatorTest, ATextEntryIsKeptAsItIsAndHandedToItsReader) {
    std::vector<std::string> read;
    const auto reader = [&](std::string_view text) { read.emplace_back(text); };
    // A missing entry gives false without a call to the reader.
    EXPECT_FALSE(cache->DeserializeText("LotteryConfig", reader));
    EXPECT_TRUE(read.empty());

    cache->SerializeText("LotteryConfig", R"({"spins":5})", true);
    // Refused because the entry exists, so the later run must read 5 spins and not 6.
    cache->SerializeText("LotteryConfig", R"({"spins":6})", false);
    EXPECT_EQ(log().Messages(LogType::Error),
              std::vector<std::string>{"Cannot serialize object of type <b>LotteryConfig</b>. Already exists!"});
    // `cache` has to move to the new run's serializer, because the rest of the test goes on with
    // it.
    cache = &Restart();
    EXPECT_TRUE(cache->DeserializeText("LotteryConfig", reader));
    EXPECT_EQ(read, std::vector<std::string>{R"({"spins":5})"});

    // A reader that cannot read the text: the line of a damaged entry, and nothing read.
    log().Clear();
    // The reader's SerializationException does not reach the caller: its message ends the logged
    // line and the call returns false.
    EXPECT_FALSE(cache->DeserializeText("LotteryConfig", [](std::string_view) {
        throw Platform::SerializationException("spins: expected an integer, got a string");
    }));
    EXPECT_EQ(log().Messages(LogType::Error),
              std::vector<std::string>{"Cannot deserialize object of type <b>LotteryConfig</b>: spins: expected an "
                                       "integer, got a string"});
}

}  // namespace
