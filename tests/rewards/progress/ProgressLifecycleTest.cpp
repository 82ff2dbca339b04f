// The tracker's start, its first-run restore, the configuration tables and the save on pause.

#include <gtest/gtest.h>

#include "ProgressTestSupport.h"
#include "core/modules/IProgressRestoreHandler.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/json/Json.h"

namespace ProgressTesting {
namespace {

using Data = ProgressTracker::ProgressData;
using Strings = std::vector<std::string>;

// Asks for what the test says is still due, and writes down what it was asked.
class TestRestoreHandler : public Platform::Behaviour, public IProgressRestoreHandler {
public:
    Strings asked;
    // The transparent comparator lets Answer look up a string_view directly, without building a
    // std::string for the search.
    std::map<std::string, std::int32_t, std::less<>> due;

    void RestoreAchievements(std::string_view id, std::int32_t current, std::int32_t& pending) override {
        Answer("achievement", id, current, pending);
    }
    void RestoreQuests(std::string_view id, std::int32_t current, std::int32_t& pending) override {
        Answer("quest", id, current, pending);
    }

private:
    // Both restore calls end here. An id missing from due is answered with 0, so pending is
    // written on every call and the caller never goes on with a value left from the item before.
    void Answer(const std::string& kind, std::string_view id, std::int32_t current, std::int32_t& pending) {
        asked.push_back(kind + " " + std::string(id) + " " + std::to_string(current));
        const auto it = due.find(id);
        pending = it == due.end() ? 0 : it->second;
    }
};

// Order is kept, so comparing the result checks the order of the records as well as which ones
// exist.
std::vector<std::string> Ids(const auto& records) {
    std::vector<std::string> ids;
    for (const auto& record : records) ids.push_back(record.id);
    return ids;
}

using ProgressLifecycleTest = ProgressTest;

// Each case holds the configuration document back, looks at the live flag, then releases the
// document and looks again. The third case is the one where the flag changes: false by the asset,
// true once the document has been read.
TEST_F(ProgressLifecycleTest, LiveFollowsTheAssetUntilTheCheckAndTheStartSettlesWhateverTheBackendAnswers) {
    const struct {
        const char* name;
        bool assetChecks;
        std::optional<std::string> document;
        bool liveBefore;
        bool liveAfter;
        Strings calls;
    } cases[] = {
        {"checked, offline", true, std::nullopt, false, false, {"GetProgressSummary", "GetVersion"}},
        {"not checked", false, std::nullopt, true, true, {"GetProgressSummary"}},
        // A document that turns the check off counts as live, as the asset's setting does.
        {"turned off by the document", true, R"({"checkLiveVersion": false})", false, true, {"GetProgressSummary"}},
    };
    config.quests = {Quest("daily", 3)};
    config.configSyncFrequencySeconds = 0;
    for (const auto& c : cases) {
        config.checkLiveVersion = c.assetChecks;
        configDocument.document = c.document;
        // The hold has to be in place before StartTracker; otherwise the start could settle before
        // the pending state and the earlier live value are looked at.
        configDocument.hold = true;
        // The recorded calls are shared by all the cases, while c.calls lists those of one start
        // only.
        cloud.calls.clear();
        // A record without items still counts as stored progress, so these cases stay clear of the
        // first-run restore.
        StoreProgress(Data{});
        const IPromise<> started = StartTracker();
        EXPECT_PENDING(started) << c.name;
        EXPECT_EQ(tracker().IsAppLive().Value(), c.liveBefore) << c.name;
        configDocument.Release();
        EXPECT_RESOLVED(started) << c.name;
        EXPECT_EQ(tracker().IsAppLive().Value(), c.liveAfter) << c.name;
        EXPECT_EQ(cloud.Methods(), c.calls) << c.name;
    }
}

TEST_F(ProgressLifecycleTest, AFirstStartMakesEveryConfiguredItemAndRestoresOnceTheAppIsReady) {
    config.quests = {Quest("manual", 5, false, 10, false), Quest("auto", 5)};
    // An achievement without steps gets no record, so only "level" is expected below. Its single
    // step runs from 2 to 10, which makes 2 its starting progress.
    config.achievements = {Achievement("level", {{2, 10}}), Achievement("stepless", {})};
    config.configSyncFrequencySeconds = 0;
    // Stored progress that does not read is no progress.
    for (const char* stored : {"", "{not json", R"({"quests": 7})"}) {
        // The std::string passes the text on raw rather than as a record, which is how progress
        // that does not parse gets into the store.
        if (*stored) StoreProgress(std::string(stored));
        configDocument.hold = true;
        cloud.calls.clear();
        const IPromise<> started = StartTracker();
        // The handler can only be added once the tracker's game object exists, and it must be
        // there before the restore runs. The held document keeps the start waiting between the
        // two.
        auto* handler = tracker().gameObject()->AddComponent<TestRestoreHandler>();
        handler->due = {{"auto", 2}, {"level", 3}};
        configDocument.Release();
        ASSERT_EQ(started.CurrentState(), PromiseState::Resolved) << stored;

        EXPECT_EQ(Ids(tracker().LocalData().quests), (Strings{"manual", "auto"})) << stored;
        EXPECT_EQ(Ids(tracker().LocalData().achievements), Strings{"level"}) << stored;
        // Achievements are asked about before quests, each kind in configuration order and with
        // its current value: 2 for "level", the start of its step, and 0 for the quests.
        EXPECT_EQ(handler->asked, (Strings{"achievement level 2", "quest manual 0", "quest auto 0"})) << stored;
        EXPECT_EQ(tracker().GetQuestProgress("auto"), (ItemProgress{2, 5})) << stored;
        // What the handler reports is added to the current value: 2 + 3 = 5 of 10, still in step
        // 0. For "auto" above it is 0 + 2 = 2 of 5.
        EXPECT_EQ(tracker().GetAchievementProgress("level"), (AchievementProgress{5, 10, 0})) << stored;
        // The restore's sync goes out at once, although the start's began a moment before.
        EXPECT_EQ(cloud.Methods(), (Strings{"GetProgressSummary", "GetVersion", "GetProgressSummary"})) << stored;
    }

    // Stored progress is taken as it is: no restore.
    StoreProgress(Data{{}, {QuestState("auto", 4)}});
    cloud.calls.clear();
    configDocument.hold = false;
    ASSERT_EQ(StartTracker().CurrentState(), PromiseState::Resolved);
    // "manual" is configured but not in the stored record, and it stays out. The achievement
    // "level" is not stored either, yet it is made from the configuration.
    EXPECT_EQ(Ids(tracker().LocalData().quests), Strings{"auto"});
    EXPECT_EQ(Ids(tracker().LocalData().achievements), Strings{"level"});
    // One summary call fewer than on a first start, since no restore asks for a second sync.
    EXPECT_EQ(cloud.Methods(), (Strings{"GetProgressSummary", "GetVersion"}));
}

TEST_F(ProgressLifecycleTest, TheFirstOfDuplicateIdsIsKeptWithAnErrorLine) {
    config.quests = {Quest("dup", 3), Quest("dup", 9), Quest("other", 1)};
    config.achievements = {Achievement("twin", {{0, 4}}), Achievement("twin", {{0, 8}})};
    config.configSyncFrequencySeconds = 0;
    StartTracker();
    // The later entries, with targets 9 and 8, are dropped from the lookup tables as well as from
    // the records.
    EXPECT_EQ(tracker().GetQuestConfig("dup")->targetAmount, 3);
    EXPECT_EQ(tracker().GetAchievementConfig("twin")->steps[0].targetAmount, 4);
    EXPECT_EQ(Ids(tracker().LocalData().quests), (Strings{"dup", "other"}));
    EXPECT_EQ(TrackerLines(Platform::LogType::Error),
              (Strings{"Multiple quests with same id: dup", "Multiple achievement with same id: twin"}));
}

TEST_F(ProgressLifecycleTest, APauseRemindsOfCooldownsPastTheMinimumAndSavesTheProgress) {
    config.quests = {Quest("soon", 1, true), Quest("late", 1, true), Quest("edge", 1, true), Quest("ready", 1, true)};
    config.configSyncFrequencySeconds = 0;
    // Each quest tries one side of the rule. "soon" at 400 seconds and "late" at 10,000 are
    // reminded of, "edge" at exactly 300 is not, "ready" has no cooldown, and "gone" is stored
    // without being configured, so its 900 seconds bring no reminder.
    StoreProgress(Data{{},
                       {QuestState("soon", 0, {.unlockTimestamp = kClockStart + 400}),
                        QuestState("late", 0, {.unlockTimestamp = kClockStart + 10'000}),
                        QuestState("edge", 0, {.unlockTimestamp = kClockStart + 300}), QuestState("ready", 0),
                        QuestState("gone", 0, {.unlockTimestamp = kClockStart + 900})}});
    StartTracker();
    // This gives the save something to show: the stored progress of "ready" was 0.
    tracker().IncrementQuest("ready", 1);
    boot.onPaused.Invoke();
    // One reminder identity: the later quest's replaces the earlier one's.
    EXPECT_EQ(notifications()->scheduled,
              (Strings{"daily_quest_notification_msg|daily_quest_notification_desc|400",
                       "daily_quest_notification_msg|daily_quest_notification_desc|10000"}));
    const std::string saved = Platform::PlayerPrefs::GetString("ProgressData");
    EXPECT_EQ(saved, Platform::Json::ToJson(tracker().LocalData()));
    // The fragment depends on the order in which the fields are written, with rewardClaimed
    // between id and progress.
    EXPECT_NE(saved.find(R"("id":"ready","rewardClaimed":false,"progress":1)"), std::string::npos);
    EXPECT_EQ(Platform::PlayerPrefs::GetString("ProgressChecksum"),
              R"({"md5":")" + tracker().LocalData().CalculateChecksum() + R"("})");

    // Without a notifications module it still saves, and the next run starts from it.
    withNotifications = false;
    StartTracker();
    EXPECT_EQ(tracker().GetQuestProgress("ready"), (ItemProgress{1, 1}));
    // The cooldown is still the full 10,000 seconds because the clock has not moved since the
    // record was stored.
    EXPECT_EQ(tracker().GetQuestCooldown("late").Ticks(), 10'000 * Platform::TimeSpan::TicksPerSecond);
    // Storing 0 again means the 1 found at the end can only come from the pause that ran without
    // notifications.
    StoreProgress(Data{{}, {QuestState("ready", 0)}});
    StartTracker();
    tracker().IncrementQuest("ready", 1);
    boot.onPaused.Invoke();
    EXPECT_NE(Platform::PlayerPrefs::GetString("ProgressData").find(R"("progress":1)"), std::string::npos);
}

}  // namespace
}  // namespace ProgressTesting
