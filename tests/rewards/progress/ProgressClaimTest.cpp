// Reward claims, the item lists and the reward questions.

#include <gtest/gtest.h>

#include "ProgressTestSupport.h"
#include "platform/json/Json.h"

namespace ProgressTesting {
namespace {

using Data = ProgressTracker::ProgressData;
using Delivery = CloudScript::Delivery;
using TestSupport::MessageOf;

// Every claim, with the answers inside the call and at the next frame.
class ProgressClaimTest : public ProgressTest, public ::testing::WithParamInterface<Delivery> {
protected:
    // The configuration, delivery and stored progress have to be in place before the tracker
    // starts. The listeners are added and the calls cleared afterwards, so the tests count only
    // what their own claims cause and not the first sync.
    void SetUp() override {
        ProgressTest::SetUp();
        // "weekly" is configured but not stored, while "orphan" below is stored but not
        // configured, so the tests see both kinds of mismatch.
        config.quests = {Quest("daily", 3), Quest("weekly", 5)};
        config.achievements = {Achievement("steps", {{0, 10}, {5, 20}})};
        cloud.delivery = GetParam();
        StoreProgress(Data{{AchievementState("steps", {10})}, {QuestState("daily", 3), QuestState("orphan", 9)}});
        ASSERT_EQ(Settle(StartTracker()), PromiseState::Resolved);
        tracker().OnQuestUpdated().Add([this](const QuestData& quest) { questEvents.push_back(quest); });
        tracker().OnAchievementUpdated().Add([this](const AchievementData& a) { achievementEvents.push_back(a); });
        tracker().OnClaimError().Add([this](const std::exception_ptr& e) { claimErrors.push_back(MessageOf(e)); });
        cloud.calls.clear();
    }

    // Runs frames until the promise has settled (at once when answers come inside the call).
    PromiseState Settle(const IPromise<>& promise) {
        // The limit of ten frames makes a promise that never settles come back as Pending instead
        // of hanging the test.
        for (int frame = 0; frame < 10 && promise.CurrentState() == PromiseState::Pending; ++frame) Frames(1);
        return promise.CurrentState();
    }
    // The claim's outcome: "resolved" or the rejection's message.
    std::string Outcome(const IPromise<>& promise) {
        // A rejected promise also starts as "pending" here; Catch then replaces the word with the
        // error's message. If the word remains, the claim did not settle within the ten frames.
        std::string outcome = Settle(promise) == PromiseState::Resolved ? "resolved" : "pending";
        promise.Catch([&](const std::exception_ptr& error) { outcome = MessageOf(error); });
        return outcome;
    }

    std::vector<QuestData> questEvents;
    std::vector<AchievementData> achievementEvents;
    std::vector<std::string> claimErrors;
};

TEST_P(ProgressClaimTest, AClaimTakesTheBackendsRecordAndWalletOrFailsWithOneClaimError) {
    const boost::json::value claimed = {
        {"unlockTimestamp", 0}, {"id", "daily"}, {"rewardClaimed", true}, {"progress", 3}, {"completedTimesAmount", 0}};
    // The paid case has to be last. The failed ones leave the quest unclaimed, so each later case
    // can claim it again and sends the same record. An answer without a code counts as 500, even
    // though it carries a claimed quest and a wallet, and neither of them is applied.
    const struct {
        const char* name;
        Code code;
        std::optional<boost::json::value> answer;
        std::string outcome;
    } cases[] = {
        {"no record", Code::OK, std::nullopt, "Invalid response"},
        {"no code", Code::OK, boost::json::value{{"quest", claimed}, {"wallet", {{"rubyCredits", 70}}}}, "500"},
        {"refused", Code::OK, boost::json::value{{"code", 404}, {"error", "Not found"}}, "404"},
        {"offline", Code::NoInternet, std::nullopt, "NoInternet"},
        {"paid", Code::OK, boost::json::value{{"code", 200}, {"quest", claimed}, {"wallet", {{"rubyCredits", 70}}}},
         "resolved"},
    };
    for (const auto& c : cases) {
        claimErrors.clear();
        questEvents.clear();
        // Scripted anew for each case, just before the claim that uses it.
        cloud.Answer("ClaimQuestReward", c.code, c.answer);
        EXPECT_EQ(Outcome(tracker().ClaimQuestReward("daily")), c.outcome) << c.name;
        const bool paid = c.outcome == "resolved";
        // The listener hears the same message that rejects the promise, and hears it once.
        EXPECT_EQ(claimErrors, paid ? std::vector<std::string>{} : std::vector<std::string>{c.outcome}) << c.name;
        EXPECT_EQ(questEvents.size(), paid ? 1u : 0u) << c.name;
        // The wallet's list is not cleared between the cases, so it also proves that no earlier
        // failure refreshed the balance.
        EXPECT_EQ(wallet().forcedRefreshes, paid ? std::vector<int>{70} : std::vector<int>{}) << c.name;
        EXPECT_EQ(tracker().FindQuestData("daily")->rewardClaimed, paid) << c.name;
        // The request: the record as it was, the build number and the bundle, with a stream event asked for.
        EXPECT_TRUE(cloud.calls.back().logStreamEvent);
        // The paid case, too, sends rewardClaimed as false, because the request is built from the
        // local record before the answer replaces it.
        EXPECT_EQ(cloud.calls.back().args,
                  R"({"data":{"unlockTimestamp":0,"id":"daily","rewardClaimed":false,"progress":3,)"
                  R"("completedTimesAmount":0},"version":1,"bundle":"com.example.tower"})");
    }
    EXPECT_EQ(tracker().GetQuestStatus("daily"), ProgressItemStatus::Rewarded);
    // A claim neither saves nor syncs.
    EXPECT_EQ(cloud.Methods(), std::vector<std::string>(std::size(cases), "ClaimQuestReward"));
}

TEST_P(ProgressClaimTest, APaidAnswerWithoutTheWalletOrTheItemsRecordKeepsWhatItLacks) {
    // Only the last case replaces the record, so "daily" can still be claimed in each case before
    // it. The quest and the wallet are applied independently: the first answer has no quest, yet
    // its balance of 5 reaches the wallet. A record whose id is "weekly" is ignored, because the
    // claim was for "daily".
    const struct {
        const char* name;
        boost::json::value answer;
        bool replaced;
    } cases[] = {
        {"no quest", {{"code", 200}, {"wallet", {{"rubyCredits", 5}}}}, false},
        {"null quest", {{"code", 200}, {"quest", nullptr}}, false},
        {"another quest", {{"code", 200}, {"quest", {{"id", "weekly"}, {"rewardClaimed", true}}}}, false},
        {"no wallet", {{"code", 200}, {"quest", {{"id", "daily"}, {"rewardClaimed", true}, {"progress", 3}}}}, true},
    };
    for (const auto& c : cases) {
        questEvents.clear();
        wallet().forcedRefreshes.clear();
        cloud.Answer("ClaimQuestReward", Code::OK, c.answer);
        EXPECT_EQ(Outcome(tracker().ClaimQuestReward("daily")), "resolved") << c.name;
        EXPECT_EQ(questEvents.size(), c.replaced ? 1u : 0u) << c.name;
        // The claim resolves either way, but without a matching record the local quest stays
        // unclaimed.
        EXPECT_EQ(tracker().FindQuestData("daily")->rewardClaimed, c.replaced) << c.name;
        EXPECT_EQ(tracker().FindQuestData("daily")->progress, 3) << c.name;
        // The balance is refreshed exactly when the answer holds a wallet.
        EXPECT_EQ(wallet().forcedRefreshes.empty(), !c.answer.as_object().contains("wallet")) << c.name;
    }
    EXPECT_TRUE(claimErrors.empty());
}

TEST_P(ProgressClaimTest, AnAchievementClaimTakesTheBackendsRecordAndAnUnknownIdIsRejectedWithoutAClaimError) {
    // The answer moves the achievement on: its first step is claimed, and a second step at 5
    // becomes the current one.
    cloud.Answer(
        "ClaimAchievementReward", Code::OK,
        boost::json::value{
            {"code", 200},
            {"achievement",
             {{"steps", {{{"rewardClaimed", true}, {"progress", 10}}, {{"rewardClaimed", false}, {"progress", 5}}}},
              {"currentStep", 1},
              {"id", "steps"}}},
            {"wallet", {{"rubyCredits", 12}}}});
    EXPECT_EQ(Outcome(tracker().ClaimAchievementReward("steps")), "resolved");
    ASSERT_EQ(achievementEvents.size(), 1u);
    EXPECT_EQ(achievementEvents[0].currentStep, 1);
    // Both numbers belong to step 1, configured from 5 to 20, so the backend's progress of 5 is
    // measured against 20.
    EXPECT_EQ(tracker().GetAchievementProgress("steps"), (AchievementProgress{5, 20, 1}));
    EXPECT_EQ(wallet().forcedRefreshes, std::vector<int>{12});
    // The record sent is the one from before the answer, with a single step at 10 and currentStep
    // still 0.
    EXPECT_EQ(Platform::Json::ToJson(cloud.LastArgs("ClaimAchievementReward").at("data")),
              R"({"steps":[{"rewardClaimed":false,"progress":10}],"currentStep":0,"id":"steps"})");

    // An unknown id is rejected with the id itself as the message. It fails before any request is
    // made, so the cloud has still seen one call at the end and the claim error event stays
    // silent.
    for (const auto& unknown : {tracker().ClaimQuestReward("none"), tracker().ClaimAchievementReward("none")}) {
        EXPECT_EQ(Outcome(unknown), "none");
        unknown.Catch([](const std::exception_ptr& e) {
            EXPECT_TRUE(Platform::IsKind(e, Platform::ExceptionKind::KeyNotFound));
        });
    }
    EXPECT_TRUE(claimErrors.empty());
    EXPECT_EQ(cloud.calls.size(), 1u);
}

TEST_P(ProgressClaimTest, TheListsHoldTheConfiguredItemsInLocalOrderWithTheirClaims) {
    std::vector<QuestItem> quests;
    // No frame runs before the check, so the list has to be delivered at once, even when the cloud
    // answers only at the next frame.
    tracker().GetQuests().Done([&](const std::vector<QuestItem>& items) { quests = items; });
    ASSERT_EQ(quests.size(), 2u);
    EXPECT_EQ(quests[0].data.id, "daily");
    EXPECT_EQ(quests[0].config.targetAmount, 3);
    // The orphan has no configuration; the weekly quest was added by the first sync.
    EXPECT_EQ(quests[1].data.id, "weekly");
    // The item's own claim function goes through the same cloud call as ClaimQuestReward, so a
    // refusal with code 400 comes back as its message.
    cloud.Answer("ClaimQuestReward", Code::OK, boost::json::value{{"code", 400}});
    EXPECT_EQ(Outcome(quests[0].claim()), "400");
    EXPECT_EQ(cloud.LastArgs("ClaimQuestReward").at("data").at("id"), "daily");

    std::vector<AchievementItem> achievements;
    tracker().GetAchievements().Done([&](const std::vector<AchievementItem>& items) { achievements = items; });
    ASSERT_EQ(achievements.size(), 1u);
    EXPECT_EQ(achievements[0].config.steps.size(), 2u);
    // No answer is scripted for this claim, and the cloud double then reports NoInternet.
    EXPECT_EQ(Outcome(achievements[0].claim()), "NoInternet");
}

// Runs each test above twice, with the delivery's name as the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Answers, ProgressClaimTest, ::testing::Values(Delivery::Inline, Delivery::NextFrame),
                         [](const auto& info) { return info.param == Delivery::Inline ? "Inline" : "NextFrame"; });

class ProgressRewardTest : public ProgressTest {};

TEST_F(ProgressRewardTest, QuestsComeFirstAndTheGateLooksAtEveryAchievementsFirstStep) {
    config.quests = {Quest("daily", 3)};
    config.achievements = {Achievement("a", {{0, 10}}), Achievement("b", {{0, 4}, {4, 8}})};
    // A quest reward sets both answers. In "the second achievement", "a" stands at 1 of 10 but "b"
    // at 4 of 4, so a reward is available, it is not a quest's, and the gate opens. A quest at 9
    // without a configuration counts for nothing.
    const struct {
        const char* name;
        Data stored;
        bool any;
        bool quest;
        bool gate;
    } cases[] = {
        {"nothing",
         {{AchievementState("a", {1}), AchievementState("b", {0})}, {QuestState("daily", 1)}},
         false,
         false,
         false},
        {"both",
         {{AchievementState("a", {10}), AchievementState("b", {0})}, {QuestState("daily", 3)}},
         true,
         true,
         true},
        {"the second achievement",
         {{AchievementState("a", {1}), AchievementState("b", {4})}, {QuestState("daily", 1)}},
         true,
         false,
         true},
        {"a quest without a configuration",
         {{AchievementState("a", {0})}, {QuestState("gone", 9)}},
         false,
         false,
         false},
    };
    for (const auto& c : cases) {
        // The progress is stored before each start, because the tracker reads it while starting.
        StoreProgress(c.stored);
        ASSERT_EQ(StartTracker().CurrentState(), PromiseState::Resolved);
        // Begins as the opposite of the expected value, so the check passes only if the call
        // really writes its output.
        bool quest = !c.quest;
        EXPECT_EQ(tracker().IsAnyRewardAvailable(quest), c.any) << c.name;
        EXPECT_EQ(quest, c.quest) << c.name;
        EXPECT_EQ(tracker().AtLeastOneAchievementCompleted(), c.gate) << c.name;
    }

    // A first step that is claimed counts; a record without steps ends the walk with a logged exception.
    Data claimed{{AchievementState("a", {0})}, {}};
    // The step is at 0 of 10, so only the claimed flag can open the gate.
    claimed.achievements[0].steps[0].rewardClaimed = true;
    StoreProgress(claimed);
    StartTracker();
    EXPECT_TRUE(tracker().AtLeastOneAchievementCompleted());
    // "b" at 9 has passed its first target of 4, but "a" comes first and has no steps, so the walk
    // ends there and the gate stays closed.
    Data stepless{{AchievementState("a", {0}), AchievementState("b", {9})}, {}};
    stepless.achievements[0].steps.clear();
    StoreProgress(stepless);
    StartTracker();
    // Drops what the start logged, so that the count below covers this one question.
    log().Clear();
    EXPECT_FALSE(tracker().AtLeastOneAchievementCompleted());
    EXPECT_EQ(log().Count(Platform::LogType::Exception), 1u);
}

}  // namespace
}  // namespace ProgressTesting
