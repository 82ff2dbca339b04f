// The checksum and total of the progress, the sync with the backend's copy, the live-version check and the cycle
// that repeats them.

#include <gtest/gtest.h>

#include <limits>

#include "ProgressTestSupport.h"
#include "platform/json/Json.h"

namespace ProgressTesting {
namespace {

using Data = ProgressTracker::ProgressData;
using Delivery = CloudScript::Delivery;
using Strings = std::vector<std::string>;

// A download whose total fits its one quest: the progress plus the 10 that a configured quest
// counts, so 50 gives 60. The md5 is plain text, not the checksum of the quest.
boost::json::value QuestsAnswer(std::int32_t progress) {
    return {{"achievements", boost::json::array{}},
            {"quests", {Platform::Json::ToValue(QuestState("q", progress))}},
            {"totalProgress", progress + 10},
            {"md5", "cloud"}};
}

// The text is checked before its checksum, so a failure tells a changed JSON from a changed hash.
// Field order, compactness and the escaping of quotes all enter the hash: a field moved within a
// record would make equal progress look different from the backend's copy.
TEST(ProgressChecksumTest, TheChecksumIsTheBase64MD5OfTheCompactJsonInFieldOrder) {
    Data data;
    AchievementData level;
    level.id = "level_achievement";
    level.steps = {{true, 10}, {false, 7}};
    level.currentStep = 1;
    data.achievements = {level};
    QuestData grab = QuestState("grab_reward", 2, {.completedTimesAmount = 3});
    grab.unlockTimestamp = 1'700'000'000;
    QuestData quoted = QuestState(R"(say "hi")", -1);
    quoted.rewardClaimed = true;
    data.quests = {grab, quoted};
    EXPECT_EQ(
        Platform::Json::ToJson(data),
        R"({"achievements":[{"steps":[{"rewardClaimed":true,"progress":10},{"rewardClaimed":false,"progress":7}],)"
        R"("currentStep":1,"id":"level_achievement"}],"quests":[{"unlockTimestamp":1700000000,"id":"grab_reward",)"
        R"("rewardClaimed":false,"progress":2,"completedTimesAmount":3},{"unlockTimestamp":0,"id":"say \"hi\"",)"
        R"("rewardClaimed":true,"progress":-1,"completedTimesAmount":0}]})");
    // Computed apart from this code, over the text above.
    EXPECT_EQ(data.CalculateChecksum(), "NB0q3ey1ZZdksqHkwjVqqw==");
    // Empty progress has a checksum as well, not an empty string.
    EXPECT_EQ(Data{}.CalculateChecksum(), "vJ+AacOJ3Pcq0ZABko5lug==");
}

// A step counts its progress, 1 if claimed and 1 for being there. A quest counts its progress, its
// repetitions times the configured target, and 10; without a configuration it counts nothing,
// however far it got.
TEST(ProgressTotalTest, StepsCountTheirProgressAndClaimAndConfiguredQuestsTheirRepetitionsWrappingAt32Bits) {
    ProgressTracker::QuestTable quests;
    QuestConfig q;
    q.id = "q";
    q.targetAmount = 4;
    QuestConfig huge;
    huge.id = "huge";
    huge.targetAmount = 65'536;
    quests.Assign({q, huge});
    AchievementData twoSteps;
    twoSteps.steps = {{true, 3}, {false, 2}};
    // The largest progress plus 10 wraps to the smallest value plus 9, as the first step past the
    // maximum lands on the minimum. For `huge`, 65,536 repetitions of 65,536 are 2^32, which is 0
    // in 32 bits, so 1 + 10 is left.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const struct {
        const char* name;
        Data data;
        std::int32_t total;
    } cases[] = {
        {"nothing", {}, 0},
        {"two steps, one claimed", {{twoSteps}, {}}, (3 + 1 + 1) + (2 + 0 + 1)},
        {"a configured quest", {{}, {QuestState("q", 2, {.completedTimesAmount = 3})}}, 2 + 3 * 4 + 10},
        {"a quest without a configuration", {{}, {QuestState("other", 50, {.completedTimesAmount = 2})}}, 0},
        {"past the largest sum", {{}, {QuestState("q", kMax)}}, std::numeric_limits<std::int32_t>::min() + 9},
        {"a product past 32 bits", {{}, {QuestState("huge", 1, {.completedTimesAmount = 65'536})}}, 1 + 10},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgressTracker::CalculateTotalProgress(c.data, quests), c.total) << c.name;
}

// The sync's and the version check's outcomes, with answers inside the call and at the next frame.
class ProgressSyncTest : public ProgressTest, public ::testing::WithParamInterface<Delivery> {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        appVersion = "2.1";
        config.quests = {Quest("q", 100)};
        // Zero keeps the sync cycle from repeating, so a test sees the calls of the start alone
        // unless it sets a frequency.
        config.configSyncFrequencySeconds = 0;
        cloud.delivery = GetParam();
    }

    // Starts on local progress of the quest and runs frames until the start has settled.
    void Start(std::int32_t progress) {
        // Stored before StartTracker, which writes it into the new run's settings. The call list
        // outlives a run and is emptied so that a test reads the calls of this start.
        StoreProgress(Data{{}, {QuestState("q", progress)}});
        cloud.calls.clear();
        const IPromise<> started = StartTracker();
        // With NextFrame each answer costs a frame and may cause the next call, from summary to
        // upload to version check. Ten frames bound the wait, so a start that never settles fails
        // below instead of hanging.
        for (int frame = 0; frame < 10 && started.CurrentState() == PromiseState::Pending; ++frame) Frames(1);
        ASSERT_EQ(started.CurrentState(), PromiseState::Resolved);
    }
    std::int32_t LocalProgress() { return tracker().FindQuestData("q")->progress; }
};

// Local progress 47 totals 57. Equal checksums end the data sync, and a backend total of 0 leads
// to an upload. Against 56, a local 57 still downloads, while 58 uploads. The downloaded copy must
// then hold up against the local total: 50 + 10 = 60 replaces 57, but 45 + 10 = 55 leaves 47 in
// place.
TEST_P(ProgressSyncTest, TheChecksumsAndTotalsDecideAndTheLiveVersionIsCompared) {
    const std::string equalChecksum = Data{{}, {QuestState("q", 47)}}.CalculateChecksum();
    const auto version = [](const char* text) { return boost::json::value{{"code", 200}, {"version", text}}; };
    const struct {
        const char* name;
        std::int32_t local;
        boost::json::value summary;
        std::optional<boost::json::value> download;
        // A reply here also switches the check on; without one the app counts as live.
        std::optional<CloudScript::Reply> versionReply;
        Strings calls;
        std::int32_t localAfter;
        // False for a live version below the app's, 2.0 against 2.1, and for a call that fails
        // with NoInternet. A version that is no plain number, such as 1.2.3, and an answer with
        // code 404 leave it true.
        bool live;
        // The line that the comparison prints, whatever the tracker's logging.
        const char* compared = nullptr;
    } cases[] = {
        {"equal checksums",
         47,
         Summary(57, equalChecksum),
         {},
         {{Code::OK, version("2.0")}},
         {"GetProgressSummary", "GetVersion"},
         47,
         false,
         "Live version: 2, App version: 2.1"},
        {"new to the backend",
         47,
         Summary(0),
         {},
         {{Code::OK, version("2.1")}},
         {"GetProgressSummary", "UploadProgress", "GetVersion"},
         47,
         true,
         "Live version: 2.1, App version: 2.1"},
        {"new, dotted version",
         80,
         Summary(0, "x"),
         {},
         {{Code::OK, version("1.2.3")}},
         {"GetProgressSummary", "UploadProgress", "GetVersion"},
         80,
         true},
        {"new, unknown bundle",
         47,
         Summary(0),
         {},
         {{Code::OK, boost::json::value{{"code", 404}}}},
         {"GetProgressSummary", "UploadProgress", "GetVersion"},
         47,
         true},
        {"download",
         47,
         Summary(56),
         QuestsAnswer(50),
         {{Code::NoInternet, std::nullopt}},
         {"GetProgressSummary", "GetProgress", "GetVersion"},
         50,
         false},
        {"download below local",
         47,
         Summary(56),
         QuestsAnswer(45),
         std::nullopt,
         {"GetProgressSummary", "GetProgress"},
         47,
         true},
        {"upload", 48, Summary(56), {}, std::nullopt, {"GetProgressSummary", "UploadProgress"}, 48, true},
    };
    // With the tracker's own logging off, the log holds the comparison's line or nothing and can
    // be compared whole.
    config.enableDebugLog = false;
    for (const auto& c : cases) {
        config.checkLiveVersion = c.versionReply.has_value();
        cloud.Answer("GetProgressSummary", Code::OK, c.summary);
        if (c.download) cloud.Answer("GetProgress", Code::OK, c.download);
        cloud.Answer("UploadProgress", Code::OK, boost::json::value{{"code", 200}});
        if (c.versionReply) cloud.Answer("GetVersion", c.versionReply->code, c.versionReply->answer);
        Start(c.local);
        EXPECT_EQ(cloud.Methods(), c.calls) << c.name;
        EXPECT_EQ(LocalProgress(), c.localAfter) << c.name;
        EXPECT_EQ(tracker().IsAppLive().Value(), c.live) << c.name;
        const Strings printed = log().Messages(Platform::LogType::Log);
        EXPECT_EQ(printed, c.compared ? Strings{c.compared} : Strings{}) << c.name;
        // The summary and the download take no argument; the upload's has a test of its own.
        for (const auto& call : cloud.calls) {
            EXPECT_FALSE(call.logStreamEvent) << c.name;
            if (call.method == "UploadProgress") continue;
            EXPECT_EQ(call.args, call.method == "GetVersion" ? R"({"bundleId":"com.example.tower"})" : "") << c.name;
        }
        // The upload is scripted for every case, used or not. A leftover would answer the next
        // case's call of the same name ahead of its own reply.
        cloud.replies.clear();
    }
}

// A call that gets through is not yet a success: the code inside the answer has to be 200. An
// answer without a code is reported as 500, and a call without an answer by the name of its
// response code.
TEST_P(ProgressSyncTest, AnUploadCarriesTheFreshChecksumAndTotalAndReportsOnlyTheFunctionsOwnSuccess) {
    const struct {
        Code code;
        // The answer's JSON; none for an answer without a record.
        const char* answer;
        std::string line;
    } cases[] = {
        {Code::OK, R"({"code": 200})", "Uploaded local progress to cloud"},
        {Code::OK, R"({"code": 403, "error": "Refused"})", "Uploaded local progress to cloud failed: 403"},
        {Code::OK, "{}", "Uploaded local progress to cloud failed: 500"},
        {Code::NoInternet, nullptr, "Uploaded local progress to cloud failed: NoInternet"},
    };
    config.checkLiveVersion = false;
    for (const auto& c : cases) {
        cloud.Answer("GetProgressSummary", Code::OK, Summary(0));
        cloud.Answer("UploadProgress", c.code,
                     c.answer ? std::optional(Platform::Json::Parse(c.answer)) : std::nullopt);
        Start(12);
        EXPECT_EQ(TrackerLines(), Strings{c.line});
    }
    const Data local{{}, {QuestState("q", 12)}};
    // The total is 12 + 10 = 22, and the md5 belongs to the same progress, so a later summary can
    // match it. Key order counts here too, as the parsed argument is written out in the order it
    // came.
    EXPECT_EQ(Platform::Json::ToJson(cloud.LastArgs("UploadProgress")),
              R"({"achievements":[],"quests":[{"unlockTimestamp":0,"id":"q","rewardClaimed":false,"progress":12,)"
              R"("completedTimesAmount":0}],"totalProgress":22,"md5":")" +
                  local.CalculateChecksum() + R"(","bundle":"com.example.tower","version":1})");
}

// An increment too soon after a sync makes no call of its own; its progress reaches the backend
// with the upload of a later one.
TEST_P(ProgressSyncTest, IncrementsWithinThreeSecondsStayLocalUntilTheNextSync) {
    config.checkLiveVersion = false;
    // Progress 0 totals 10 and the checksums agree, so the start asks for the summary and
    // transfers nothing.
    cloud.fallback = {Code::OK, Summary(10, Data{{}, {QuestState("q", 0)}}.CalculateChecksum())};
    Start(0);
    Frames(120);
    tracker().IncrementQuest("q", 1);
    EXPECT_EQ(cloud.Methods(), Strings{"GetProgressSummary"});
    // 120 frames were still within the three seconds since the start's sync; these 61 go past
    // them.
    Frames(61);
    cloud.fallback = {Code::OK, Summary(0, "cloud")};
    tracker().IncrementQuest("q", 1);
    Frames(3);
    EXPECT_EQ(cloud.Methods(), (Strings{"GetProgressSummary", "GetProgressSummary", "UploadProgress"}));
    // The one upload holds both increments, so the one held back was not lost.
    EXPECT_EQ(cloud.LastArgs("UploadProgress").at("quests").at(0).at("progress"), 2);
}

// A round loads the configuration document and takes the frequency from it, so the round that
// loads zero or less is the last.
TEST_P(ProgressSyncTest, AutoSyncRepeatsAtTheDocumentsFrequencyAndStopsAtZeroOrLess) {
    config.configSyncFrequencySeconds = 60;
    // The answer of every call but the start's summary: the same checksum, a success and the app's version.
    cloud.fallback = {Code::OK, boost::json::value{{"code", 200},
                                                   {"version", "2.1"},
                                                   {"totalProgress", 10},
                                                   {"md5", Data{{}, {QuestState("q", 0)}}.CalculateChecksum()}}};
    // A reply scripted by name comes before the fallback: the start finds a total of 0 and
    // uploads, while later summaries find equal checksums.
    cloud.Answer("GetProgressSummary", Code::OK, Summary(0));
    std::vector<bool> notified;
    Start(0);
    Frames(1);
    // Added after the first round, so `notified` holds what later checks report.
    tracker().IsAppLive().AddOnValueChanged([&](const bool& live) { notified.push_back(live); });
    // The start's own sync, then the first cycle at once, whose data sync is too soon after it.
    EXPECT_EQ(cloud.Methods(), (Strings{"GetProgressSummary", "UploadProgress", "GetVersion", "GetVersion"}));
    EXPECT_EQ(configDocument.loads, 2);
    EXPECT_EQ(TrackerLines().back(), "AutoSync completed");

    cloud.calls.clear();
    headless().Frames(58, 1.0f);
    EXPECT_TRUE(cloud.calls.empty());
    headless().Frames(5, 1.0f);
    EXPECT_EQ(configDocument.loads, 3);
    EXPECT_EQ(cloud.Methods(), (Strings{"GetProgressSummary", "GetVersion"}));
    // Every check notifies, also with an unchanged value.
    EXPECT_EQ(notified, std::vector<bool>{true});

    for (const char* stop : {R"({"configSyncFrequencySeconds": -5})", R"({"configSyncFrequencySeconds": 0})"}) {
        configDocument.document = stop;
        // Long enough for the next round, which loads the stopping frequency. The 600 s after it
        // would have room for about ten more.
        headless().Frames(62, 1.0f);
        const int loads = configDocument.loads;
        cloud.calls.clear();
        headless().Frames(600, 1.0f);
        EXPECT_EQ(configDocument.loads, loads) << stop;
        EXPECT_TRUE(cloud.calls.empty()) << stop;
        // Restarted by hand with the frequency back.
        configDocument.document = R"({"configSyncFrequencySeconds": 60})";
        // The tracker's configuration still has the stopping frequency. SyncConfig loads 60 over
        // it first, so AutoSync can run again and the next stop has a live cycle to end.
        tracker().SyncConfig();
        tracker().AutoSync();
        Frames(3);
    }
}

using ProgressDownloadTest = ProgressTest;

// The start decides on a download with 57 against 56, and the quest moves on before the answer
// arrives. The answer is judged by the total at its arrival, not by the one at the request: 60
// would pass against 57 but fails against 62.
TEST_F(ProgressDownloadTest, ADownloadDoesNotUndoIncrementsMadeWhileItWasOnItsWay) {
    config.quests = {Quest("q", 100)};
    config.checkLiveVersion = false;
    config.configSyncFrequencySeconds = 0;
    cloud.delivery = Delivery::NextFrame;
    cloud.Answer("GetProgressSummary", Code::OK, Summary(56));
    cloud.Answer("GetProgress", Code::OK, QuestsAnswer(50));
    StoreProgress(Data{{}, {QuestState("q", 47)}});
    StartTracker();
    // Delivers the summary; the download it causes waits for the frame after, which leaves a gap
    // for the increment.
    Frames(1);
    ASSERT_EQ(cloud.Methods(), (Strings{"GetProgressSummary", "GetProgress"}));
    // 60 is at least the 57 that the decision saw, but below the 62 that the answer finds.
    tracker().IncrementQuest("q", 5);
    Frames(1);
    EXPECT_EQ(tracker().FindQuestData("q")->progress, 52);
    EXPECT_EQ(TrackerLines(), Strings{"Getting progress from cloud..."});
}

// Held is left out: these tests release nothing, so Start would run its ten frames and find the
// promise still pending.
INSTANTIATE_TEST_SUITE_P(Answers, ProgressSyncTest, ::testing::Values(Delivery::Inline, Delivery::NextFrame),
                         [](const auto& info) { return info.param == Delivery::Inline ? "Inline" : "NextFrame"; });

}  // namespace
}  // namespace ProgressTesting
