/*
 * Checks the server's copy of a player's quests and achievements, the claims that pay for them,
 * and the version answer for a bundle. The client sends records of its progress, and the server
 * weighs them against the rules in the title data and against the claims it has already paid. The
 * helpers build such records; the tests send them by UploadProgress or inside a claim and compare
 * the answer, the stored copy and the credits. State builds up within a test, so the order of its
 * calls and table rows matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ServerTest.h"
#include "platform/engine/Application.h"
#include "platform/engine/DeviceClock.h"
#include "platform/json/Json.h"

namespace TowerServer {
namespace {

using namespace Platform::Backend;

constexpr std::int64_t kNow = 1'704'067'200;

// The rules the functions read: a quest paid once, a repeated one that cools down for 2 hours, and an
// achievement of two steps.
constexpr const char* kRules = R"({
    "quests": [
        {"id": "daily", "targetAmount": 3, "repeatable": false, "reward": 10},
        {"id": "repeat", "targetAmount": 2, "repeatable": true, "cooldownHours": 2, "reward": 4},
        {"id": "daily", "targetAmount": 99, "reward": 1000}
    ],
    "achievements": [
        {"id": "level", "steps": [{"reward": 5, "startAmount": 0, "targetAmount": 4},
                                  {"reward": 20, "startAmount": 4, "targetAmount": 9}]}
    ]
})";

// Builds a quest record with its fields in the order of the server's answers. The defaults
// describe a quest that was not yet completed and has no cooldown.
boost::json::value Quest(const char* id, int progress, int completed = 0, std::int64_t unlock = 0,
                         bool claimed = false) {
    return {{"unlockTimestamp", unlock},
            {"id", id},
            {"rewardClaimed", claimed},
            {"progress", progress},
            {"completedTimesAmount", completed}};
}

// The id is fixed to "level", the one achievement in kRules. The steps are passed as the client
// knows them, which may be fewer than the rules have.
boost::json::value Achievement(boost::json::array steps, int currentStep) {
    return {{"steps", std::move(steps)}, {"currentStep", currentStep}, {"id", "level"}};
}

// The form of a claim: the client's record of the item goes under data, next to its version and
// bundle.
boost::json::value Claim(boost::json::value data) {
    return {{"data", std::move(data)}, {"version", 3}, {"bundle", "com.example.tower"}};
}

// Uses a title-data folder of its own below the test's folder and a clock shared with the backend.
// Each test starts logged in, without any progress on the server.
class ProgressFunctionsTest : public Testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        titleData = folder / "title-data";
        std::filesystem::create_directories(titleData);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before Open.
        std::ofstream(titleData / "ProgressTrackerConfig.json") << kRules;
        clock = fakeClock;
        Open();
    }

    // Hides the base's Call, which gives text: this one returns the value and reports a call that
    // failed. A refusal with a code passes as a normal answer.
    boost::json::value Call(const std::string& name, boost::json::value args = nullptr) {
        const auto result = Execute(name, std::move(args));
        EXPECT_FALSE(result.Error) << name;
        return result.FunctionResult;
    }
    // The answer's code and error, or its code and the item it carries.
    std::string Outcome(const boost::json::value& answer, const char* item) {
        const auto& object = answer.as_object();
        const std::string code = Platform::Json::ToJson(object.at("code"));
        // In these answers the error field is there only on a refusal, so its presence decides.
        if (const auto* error = object.if_contains("error")) return code + " " + std::string(error->as_string());
        return code + " " + Platform::Json::ToJson(object.at(item));
    }
    std::int64_t Credits() { return Call("GetWallet").at("rubyCredits").as_int64(); }
    // Only the two lists, without total and checksum, so that two states of the copy can be
    // compared by their items.
    std::string Copy() {
        const auto progress = Call("GetProgress");
        return Platform::Json::ToJson(
            boost::json::value{{"achievements", progress.at("achievements")}, {"quests", progress.at("quests")}});
    }

    std::shared_ptr<Platform::FakeDeviceClock> fakeClock = std::make_shared<Platform::FakeDeviceClock>(kNow * 1000);
};

TEST_F(ProgressFunctionsTest, TheCopyIsWhatWasUploadedWithTheServersOwnChecksumAndTotal) {
    // With nothing uploaded the checksum is an empty text, not the checksum of two empty lists.
    EXPECT_EQ(Platform::Json::ToJson(Call("GetProgressSummary")), R"({"totalProgress":0,"md5":""})");
    EXPECT_EQ(Platform::Json::ToJson(Call("GetProgress")),
              R"({"achievements":[],"quests":[],"totalProgress":0,"md5":"","bundle":"","version":0})");

    // The total of 999 and the md5 are sent to be ignored; bundle and version are stored as they
    // come.
    const boost::json::value upload = {
        {"achievements", {Achievement({{{"rewardClaimed", false}, {"progress", 4}}}, 0)}},
        {"quests", {Quest("daily", 2)}},
        {"totalProgress", 999},
        {"md5", "whatever the client says"},
        {"bundle", "com.example.tower"},
        {"version", 3}};
    EXPECT_EQ(Platform::Json::ToJson(Call("UploadProgress", upload)), R"({"code":200})");
    // The MD5 of the compact text of the two lists, as the client computes it; the total (4 + 1) + (2 + 10).
    EXPECT_EQ(Platform::Json::ToJson(Call("GetProgressSummary")),
              R"({"totalProgress":17,"md5":"RNuNL7JmvZoyhF523hPvKA=="})");
    EXPECT_EQ(Platform::Json::ToJson(Call("GetProgress")),
              R"({"achievements":[{"steps":[{"rewardClaimed":false,"progress":4}],"currentStep":0,"id":"level"}],)"
              R"("quests":[{"unlockTimestamp":0,"id":"daily","rewardClaimed":false,"progress":2,)"
              R"("completedTimesAmount":0}],"totalProgress":17,"md5":"RNuNL7JmvZoyhF523hPvKA==",)"
              R"("bundle":"com.example.tower","version":3})");
    // The copy outlives the backend's restart.
    Open({});
    // The settings are empty and the login is new, yet the total computed before the restart is
    // still there.
    EXPECT_EQ(Call("GetProgressSummary").at("totalProgress"), 17);
}

TEST_F(ProgressFunctionsTest, AQuestIsPaidOnceForEachCompletionAndARepeatedOneCoolsDown) {
    // The rows build on each other, and credits is the balance after each of them. For "daily" the
    // first of its two rules counts: 3 is enough and pays 10. The claim of "repeat" sets the
    // progress to 0, raises the count to 1 and unlocks at kNow + 2 * 3600 = 1704074400. Sent again
    // with count 0 it is refused as paid; with count 1 it is refused for the cooldown.
    const struct {
        const char* name;
        boost::json::value data;
        std::string outcome;
        std::int64_t credits;
    } cases[] = {
        {"unknown", Quest("weekly", 50), "400 Unknown quest", 0},
        {"not completed", Quest("daily", 2), "400 Quest not completed", 0},
        {"completed", Quest("daily", 3),
         R"(200 {"unlockTimestamp":0,"id":"daily","rewardClaimed":true,"progress":3,"completedTimesAmount":0})", 10},
        // The same record again, as after an answer that was lost.
        {"sent again", Quest("daily", 3), "400 Reward already claimed", 10},
        {"repeated", Quest("repeat", 2),
         R"(200 {"unlockTimestamp":1704074400,"id":"repeat","rewardClaimed":false,"progress":0,"completedTimesAmount":1})",
         14},
        {"repeated, sent again", Quest("repeat", 2), "400 Reward already claimed", 14},
        {"cooling down", Quest("repeat", 2, 1, kNow + 7200), "400 Quest on cooldown", 14},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Outcome(Call("ClaimQuestReward", Claim(c.data)), "quest"), c.outcome) << c.name;
        EXPECT_EQ(Credits(), c.credits) << c.name;
    }
    // One second past the unlock time. The next cooldown is counted from the claim, not from the
    // old unlock time: kNow + 7201 + 7200 = 1704081601.
    fakeClock->Advance(7201 * 1000);
    EXPECT_EQ(Outcome(Call("ClaimQuestReward", Claim(Quest("repeat", 2, 1, kNow + 7200))), "quest"),
              R"(200 {"unlockTimestamp":1704081601,"id":"repeat","rewardClaimed":false,"progress":0,)"
              R"("completedTimesAmount":2})");
    EXPECT_EQ(Credits(), 18);
}

TEST_F(ProgressFunctionsTest, AnAchievementPaysEachStepOnceAndMovesToTheNext) {
    // The first step needs 4 and pays 5, the last needs 9 and pays 20. Claiming the first adds a
    // record for the second, which starts with the progress of 4 already made. After the last
    // claim currentStep is 2, one past the last index, and nothing is left to claim. The credits
    // column is the balance so far.
    const struct {
        const char* name;
        boost::json::value data;
        std::string outcome;
        std::int64_t credits;
    } cases[] = {
        {"not reached", Achievement({{{"rewardClaimed", false}, {"progress", 3}}}, 0), "400 Step not completed", 0},
        {"first step", Achievement({{{"rewardClaimed", false}, {"progress", 4}}}, 0),
         R"(200 {"steps":[{"rewardClaimed":true,"progress":4},{"rewardClaimed":false,"progress":4}],)"
         R"("currentStep":1,"id":"level"})",
         5},
        {"first step again", Achievement({{{"rewardClaimed", false}, {"progress", 4}}}, 0),
         "400 Reward already claimed", 5},
        // A claimed flag that the client sends is not taken for the server's.
        {"last step",
         Achievement({{{"rewardClaimed", false}, {"progress", 4}}, {{"rewardClaimed", true}, {"progress", 9}}}, 1),
         R"(200 {"steps":[{"rewardClaimed":true,"progress":4},{"rewardClaimed":true,"progress":9}],)"
         R"("currentStep":2,"id":"level"})",
         25},
        {"past the steps",
         Achievement({{{"rewardClaimed", true}, {"progress", 4}}, {{"rewardClaimed", true}, {"progress", 9}}}, 2),
         "400 No step to claim", 25},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Outcome(Call("ClaimAchievementReward", Claim(c.data)), "achievement"), c.outcome) << c.name;
        EXPECT_EQ(Credits(), c.credits) << c.name;
    }
}

TEST_F(ProgressFunctionsTest, AnUploadThatHasNotHeardOfAClaimLeavesThatItemAsTheClaimLeftIt) {
    // The three claims pay 10 + 4 + 5 = 19 credits, with no upload before them: a claim alone puts
    // its item into the server's copy.
    Call("ClaimQuestReward", Claim(Quest("daily", 3)));
    Call("ClaimQuestReward", Claim(Quest("repeat", 2)));
    Call("ClaimAchievementReward", Claim(Achievement({{{"rewardClaimed", false}, {"progress", 4}}}, 0)));
    const std::string claimed = Copy();
    // Records from before the claims: none of them is taken.
    Call("UploadProgress", {{"achievements", {Achievement({{{"rewardClaimed", false}, {"progress", 4}}}, 0)}},
                            {"quests", {Quest("daily", 3), Quest("repeat", 2)}}});
    // The old records still show the items as unclaimed, so taking them would undo the claims.
    EXPECT_EQ(Copy(), claimed);
    // Records that know of the claims carry the progress since.
    Call("UploadProgress",
         {{"achievements",
           {Achievement({{{"rewardClaimed", true}, {"progress", 4}}, {{"rewardClaimed", false}, {"progress", 7}}}, 1)}},
          {"quests", {Quest("repeat", 1, 1, kNow + 7200), Quest("new", 5)}}});
    // The quests of the upload come first, in their order; "daily" was left out of it and is kept
    // behind them with its claim. "repeat" is taken because its count and unlock time match the
    // claim. "new" is stored although kRules has no such quest.
    EXPECT_EQ(Copy(),
              R"({"achievements":[{"steps":[{"rewardClaimed":true,"progress":4},{"rewardClaimed":false,"progress":7}],)"
              R"("currentStep":1,"id":"level"}],"quests":[{"unlockTimestamp":1704074400,"id":"repeat",)"
              R"("rewardClaimed":false,"progress":1,"completedTimesAmount":1},{"unlockTimestamp":0,"id":"new",)"
              R"("rewardClaimed":false,"progress":5,"completedTimesAmount":0},{"unlockTimestamp":0,"id":"daily",)"
              R"("rewardClaimed":true,"progress":3,"completedTimesAmount":0}]})");
    // An upload cannot make the paid quest claimable again.
    EXPECT_EQ(Outcome(Call("ClaimQuestReward", Claim(Quest("daily", 3))), "quest"), "400 Reward already claimed");
    // Still the 19 credits of the three claims: uploads pay nothing.
    EXPECT_EQ(Credits(), 19);
}

TEST_F(ProgressFunctionsTest, TheLiveVersionIsTheSettingsThenTheProgramsOwnForItsBundle) {
    const auto version = [&](const char* bundle) {
        return Platform::Json::ToJson(Call("GetVersion", {{"bundleId", bundle}}));
    };
    // Without settings the program's own bundle gets the version built into the program, and any
    // other bundle is unknown.
    EXPECT_EQ(version("com.example.tower"),
              R"({"code":200,"version":")" + std::string(Platform::kProgramVersion) + R"("})");
    EXPECT_EQ(version("com.other.game"), R"({"code":404,"error":"Unknown bundle"})");
    // A version from the settings goes before the program's own. It has to be a text: the number 7
    // leaves the other bundle unknown.
    Open({{"versions", {{"com.example.tower", "2.4"}, {"com.other.game", 7}}}});
    EXPECT_EQ(version("com.example.tower"), R"({"code":200,"version":"2.4"})");
    EXPECT_EQ(version("com.other.game"), R"({"code":404,"error":"Unknown bundle"})");
}

}  // namespace
}  // namespace TowerServer
