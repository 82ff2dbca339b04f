/*
 * Drives one instant lottery handler against a scripted cloud-function fake and a fake wallet. A
 * test queues replies with Answer or Fail, calls the handler, then compares the settled promise,
 * the recorded calls, the forced wallet refreshes and the announced states. Replies arrive inside
 * the call unless inline delivery is switched off, and then Deliver has to run before the promise
 * settles. The two tests at the end work without a handler, on the cooldown arithmetic and on the
 * JSON form of the configuration.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "LotteryTestSupport.h"
#include "platform/base/Enum.h"
#include "rewards/lottery/InstantLotteryHandler.h"
#include "support/PromiseExpectations.h"

namespace KlemborSDK::Testing {
namespace {

using OrvaneFramework::IPromise;
using Platform::TimeSpan;

// Keep wheel first, since a test reads it as element 0, and keep five entries, since the size
// checks count them.
constexpr const char* kLotteries =
    R"({"instantLotteries": [{"attemptsMade": 5, "unlockTimestamp": 0, "id": "wheel", "conditionCounter": 2},
                             {"attemptsMade": 0, "unlockTimestamp": 0, "id": "locked", "conditionCounter": 1},
                             {"id": "typeless"}, {"id": "targetless"}, {"id": "stray", "attemptsMade": 1}]})";

std::string Describe(const LotteryResult& result) {
    return Platform::EnumName(result.type) + " " + std::to_string(result.rewardAmount);
}

class InstantLotteryHandlerTest : public LotteryHandlerTest {
protected:
    void SetUp() override {
        LotteryHandlerTest::SetUp();
        handler = std::make_shared<InstantLotteryHandler>(script, wallet, config);
    }
    void TearDown() override {
        // The event belongs to the class and outlives the handler, while the callback holds a
        // reference to a vector local to the test. A test that never subscribed passes a default
        // token here.
        InstantLotteryHandler::OnInstantLotteryChanged().Remove(changedToken);
        LotteryHandlerTest::TearDown();
    }
    // Fills the buffer and then forgets the call, so later checks on the script count from zero.
    // It does not call Deliver, so it needs replies that arrive inside the call.
    void Fetch() {
        script.Answer(kLotteries);
        handler->FetchLotteries();
        script.calls.clear();
    }
    // Records every announced state as "changed <id> <attempts>".
    void RecordChanges(Strings& into) {
        // One token is kept, so call this once a test: a second subscription would overwrite the
        // first token, and TearDown could no longer remove it.
        changedToken = InstantLotteryHandler::OnInstantLotteryChanged().Add([&into](const InstantLotteryState& state) {
            into.push_back("changed " + state.id + " " + std::to_string(state.attemptsMade));
        });
    }
    std::string Settled(const IPromise<LotteryResult>& result) {
        std::string outcome = "pending";
        result.Done([&](const LotteryResult& r) { outcome = Describe(r); });
        return outcome;
    }

    std::shared_ptr<InstantLotteryHandler> handler;
    Platform::EventToken changedToken;
};

// The envelope answers inside the call, or later.
class EnrollRetryTest : public InstantLotteryHandlerTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        InstantLotteryHandlerTest::SetUp();
        script.inlineDelivery = GetParam();
    }
    std::string Enroll(const std::string& id) {
        const auto result = handler->Enroll(id);
        script.Deliver();
        return Settled(result);
    }
};

// One handler serves all rows, so the retry counter has to start afresh after each final outcome.
// The call count is the first try plus the retries: ScriptException then NoInternet gives 2,
// because the second failure ends the enrolment although one retry is left.
TEST_P(EnrollRetryTest, TransportFailuresAreTriedAgainTwiceButNotALostConnection) {
    const struct {
        std::vector<Code> failures;
        bool answered;
        std::string result;
        std::size_t calls;
    } cases[] = {
        {{Code::BadRequest, Code::BadRequest, Code::BadRequest}, false, "UnknownError 0", 3},
        // The next enrolment again gets its two retries.
        {{Code::ScriptException, Code::ScriptException}, true, "Success 0", 3},
        {{Code::NotLoggedIn}, false, "ConnectionError 0", 1},
        {{Code::NoInternet}, false, "ConnectionError 0", 1},
        {{Code::ScriptException, Code::NoInternet}, false, "ConnectionError 0", 2},
        {{Code::InvalidJson, Code::EmptyResponse, Code::CloudFunctionNotFound}, false, "UnknownError 0", 3},
    };
    for (const auto& c : cases) {
        script.calls.clear();
        for (const Code code : c.failures) script.Fail(code);
        // Queued just for the row that reaches it; a reply left over would be taken by the next
        // row.
        if (c.answered) script.Answer(R"({"code": 200})");
        EXPECT_EQ(Enroll("wheel"), c.result) << c.result << " after " << c.failures.size();
        EXPECT_EQ(script.calls.size(), c.calls) << c.result << " after " << c.failures.size();
        EXPECT_EQ(script.WaitingCalls(), 0u);
    }
    // Every call sends the id as a JSON string, as a stream event.
    EXPECT_EQ(script.calls[0].method, "EnrollInstantLottery");
    EXPECT_EQ(script.calls[0].args, R"("wheel")");
    EXPECT_TRUE(script.calls[0].logStreamEvent);
    EXPECT_FALSE(script.calls[0].executeLatestRevision);
}

// Code 400 comes in an envelope that did arrive, so it is no transport failure and is not retried.
// The reward of 9 and the wallet are ignored: the amount is 0 and no refresh is forced.
TEST_P(EnrollRetryTest, ARefusalIsAnInvalidRequestWithItsErrorLogged) {
    script.Answer(R"({"code": 400, "error": "Lottery is on cooldown", "reward": 9, "wallet": {"rubyCredits": 1}})");
    EXPECT_EQ(Enroll("wheel"), "InvalidRequest 0");
    EXPECT_EQ(script.calls.size(), 1u);
    EXPECT_TRUE(wallet.forcedRefreshes.empty());
    EXPECT_EQ(Errors(), Strings{"Enroll Instant Lottery with id 'wheel': Lottery is on cooldown"});
    // A success that brings an error text logs it too.
    script.Answer(R"({"code": 200, "error": "late", "reward": 0})");
    EXPECT_EQ(Enroll("wheel"), "Success 0");
    EXPECT_EQ(Errors().back(), "Enroll Instant Lottery with id 'wheel': late");
}

INSTANTIATE_TEST_SUITE_P(Delivery, EnrollRetryTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Inline" : "Later"; });

// With a limit of 2 the steps are: first fails, counter 1, sent again; second fails, counter 2,
// sent again; first fails with nothing left and ends as UnknownError; second gets the answer. That
// makes four calls.
TEST_F(InstantLotteryHandlerTest, OverlappingEnrolmentsShareTheRetryCounter) {
    // Both calls must be out before either is answered, or the first would go through its retries
    // alone.
    script.inlineDelivery = false;
    const auto first = handler->Enroll("wheel");
    const auto second = handler->Enroll("wheel");
    // Each fails once and is sent again; the first one's second failure finds the shared counter used up.
    script.Fail(Code::ScriptException)
        .Fail(Code::ScriptException)
        .Fail(Code::ScriptException)
        .Answer(R"({"code": 200})");
    script.Deliver();
    EXPECT_EQ(Settled(first), "UnknownError 0");
    EXPECT_EQ(Settled(second), "Success 0");
    EXPECT_EQ(script.calls.size(), 4u);
}

TEST_F(InstantLotteryHandlerTest, APaidEnrolmentSetsTheWalletThenAnnouncesTheStatesThenResolves) {
    Fetch();
    Strings order;
    wallet.credits.AddOnValueChanged([&](const int& credits) { order.push_back("wallet " + std::to_string(credits)); });
    RecordChanges(order);
    // Affected lotteries are announced in the order of the answer and before the enrolled one,
    // although its state stands earlier in the JSON. The id unknown is not in the buffer and
    // causes no announcement.
    script.Answer(R"({"code": 200, "reward": 5,
        "state": {"attemptsMade": 6, "unlockTimestamp": 99, "id": "wheel", "conditionCounter": 3},
        "affectedLotteries": [{"id": "locked", "attemptsMade": 1}, {"id": "unknown"}, {"id": "stray", "attemptsMade": 7}],
        "wallet": {"rubyCredits": 42, "country": "DE"}})");
    handler->Enroll("wheel").Done([&](const LotteryResult& result) { order.push_back("result " + Describe(result)); });
    EXPECT_EQ(order,
              (Strings{"wallet 42", "changed locked 1", "changed stray 7", "changed wheel 6", "result Success 5"}));
    EXPECT_EQ(handler->GetLotteries()[0], (InstantLotteryState{6, 99, "wheel", 3}));
    // A lottery the buffer did not hold is not added.
    EXPECT_EQ(handler->GetLotteries().size(), 5u);
}

// A refresh needs both a reward above 0 and a wallet in the answer. Row one has reward 5 but no
// wallet, row two a wallet but reward 0, and row three, with reward 2 and 19 credits, forces the
// value 19.
TEST_F(InstantLotteryHandlerTest, AnAnswerWithoutWalletOrStateLeavesThemAlone) {
    Fetch();
    Strings changes;
    RecordChanges(changes);
    wallet.credits.SetValue(17);
    const struct {
        const char* answer;
        std::vector<int> refreshes;
        Strings changes;
    } cases[] = {
        // Paid, but no wallet came: the balance must not become 0.
        {R"({"code": 200, "reward": 5, "state": {"id": "wheel", "attemptsMade": 1}})", {}, {"changed wheel 1"}},
        // Nothing paid: the wallet is not asked.
        {R"({"code": 200, "reward": 0, "wallet": {"rubyCredits": 3}})", {}, {}},
        {R"({"code": 200, "reward": 2, "wallet": {"rubyCredits": 19}})", {19}, {}},
    };
    for (const auto& c : cases) {
        wallet.forcedRefreshes.clear();
        changes.clear();
        script.Answer(c.answer);
        EXPECT_EQ(Settled(handler->Enroll("wheel")).rfind("Success", 0), 0u) << c.answer;
        EXPECT_EQ(wallet.forcedRefreshes, c.refreshes) << c.answer;
        EXPECT_EQ(changes, c.changes) << c.answer;
    }
}

TEST_F(InstantLotteryHandlerTest, TheListReplacesTheBufferOnlyWhenItCame) {
    script.Answer(kLotteries).Fail(Code::NoInternet).Answer(R"({"instantLotteries": [{"id": "wheel"}]})");
    std::vector<std::size_t> sizes;
    for (int i = 0; i < 3; ++i) {
        handler->FetchLotteries().Done(
            [&](const std::vector<InstantLotteryState>& states) { sizes.push_back(states.size()); });
    }
    // The failed fetch still resolves and hands back the five buffered states. The third reply
    // holds one lottery and replaces the list whole, without merging, so the size falls from 5 to
    // 1.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{5, 5, 1}));
    EXPECT_EQ(script.calls[0].method, "GetInstantLotteries");
    EXPECT_EQ(script.calls[0].args, "");
    EXPECT_FALSE(script.calls[0].logStreamEvent);
}

TEST_F(InstantLotteryHandlerTest, LockAndAttemptsFollowTheStateAndTheConfiguration) {
    Fetch();
    // Attempts left is the configured maximum minus those made, so wheel gives 3 - 5 = -2 and
    // callers must expect negative values. An id with no state counts as unlocked, with progress 1
    // of 1.
    const struct {
        const char* id;
        bool locked;
        LockProgress progress;
        std::int32_t attemptsLeft;
        Strings errors;
    } cases[] = {
        // 3 configured, 5 made: not held at 0.
        {"wheel", false, {1, 1}, -2, {}},
        {"locked", true, {1, 3}, 1, {}},
        {"typeless", false, {1, 1}, 0, {}},
        {"targetless", false, {1, 1}, 0, {}},
        {"unknown", false, {1, 1}, 0, {}},
        // Sent by the backend but not configured: no crash, the line instead.
        {"stray",
         false,
         {1, 1},
         0,
         {"InstantLotteryConfig with id 'stray' not found!", "InstantLotteryConfig with id 'stray' not found!"}},
    };
    for (const auto& c : cases) {
        log().Clear();
        // A start value that no row expects, so a call that leaves progress unwritten shows up.
        LockProgress progress{-1, -1};
        EXPECT_EQ(handler->IsLocked(c.id, progress), c.locked) << c.id;
        EXPECT_EQ(progress, c.progress) << c.id;
        EXPECT_EQ(handler->GetLotteryAttemptsLeft(c.id), c.attemptsLeft) << c.id;
        EXPECT_EQ(Errors(), c.errors) << c.id;
    }

    // A met condition shows its target reached.
    script.Answer(R"({"code": 200, "state": {"id": "locked", "conditionCounter": 4}})");
    handler->Enroll("locked");
    LockProgress progress;
    EXPECT_FALSE(handler->IsLocked("locked", progress));
    // The counter is 4 but the target is 3, so the progress is capped at the target.
    EXPECT_EQ(progress, (LockProgress{3, 3}));
    EXPECT_EQ(handler->GetConfig("locked")->maximumAttempts, 1);
    EXPECT_EQ(handler->GetConfig("unknown"), nullptr);
}

// The span is the unlock time minus now in seconds, held at zero once the time has come: 100 - 40
// = 60, one minute.
TEST(InstantLotteryStateTest, TheCooldownEndsAtItsTimestamp) {
    // In the last row the plain subtraction kMax - (-kMax) would overflow a signed 64-bit integer,
    // which is undefined. The expected span is the tick limit rounded down to a whole second by
    // the division and multiplication.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const struct {
        std::int64_t unlock, now;
        TimeSpan cooldown;
    } cases[] = {
        {100, 101, TimeSpan::Zero()},
        {100, 100, TimeSpan::Zero()},
        {100, 40, TimeSpan(0, 1, 0)},
        // Whatever the backend sends, the span holds at its longest.
        {kMax, -kMax, TimeSpan::FromTicks(kMax / TimeSpan::TicksPerSecond * TimeSpan::TicksPerSecond)},
    };
    for (const auto& c : cases) {
        const InstantLotteryState state{0, c.unlock, "wheel", 0};
        EXPECT_EQ(state.GetCooldown(c.now), c.cooldown) << c.unlock << " at " << c.now;
    }
}

TEST(LotteryConfigTest, TheFieldsTheClientDoesNotReadSurviveARoundTrip) {
    const std::string document =
        R"({"instantLotteries":[{"id":"wheel","maximumAttempts":3,"cooldownMinutes":240,)"
        R"("possibleRewards":[{"amount":100,"chance":5}],"condition":{"type":"","targetAmount":0},"isSuper":true,)"
        R"("giveConsolatoryPrize":true,"minConsolatoryPrize":5,"maxConsolatoryPrize":11}],)"
        R"("dailyLottery":{"rewardsPerGuessedNumber":[{"numbersGuessed":4,"reward":1000}],)"
        R"("maximumTicketsPerRaffle":3,"numbersToPickAmount":6,"totalNumbersAmount":49,"historySize":7,)"
        R"("cooldownHours":12},"slotMachine":{"slots":[{"chance":20,"multiplier":1.5}]},)"
        R"("showWithdrawButton":true,"testMode":true,"resetCounterOnDaySkip":true,"dayInSeconds":86400})";
    // Strings are compared, so key order, spacing and number format count as well. The daily
    // values differ from the defaults below, for example 3 tickets against 5, so a field dropped
    // on reading would come back changed.
    EXPECT_EQ(Platform::Json::ToJson(Platform::Json::FromJson<LotteryConfig>(document)), document);
    // A fresh configuration holds the defaults.
    EXPECT_EQ(Platform::Json::ToJson(LotteryConfig{}),
              R"({"instantLotteries":[],"dailyLottery":{"rewardsPerGuessedNumber":[],"maximumTicketsPerRaffle":5,)"
              R"("numbersToPickAmount":4,"totalNumbersAmount":55,"historySize":30,"cooldownHours":24},)"
              R"("slotMachine":{"slots":[]},"showWithdrawButton":false,"testMode":false,)"
              R"("resetCounterOnDaySkip":false,"dayInSeconds":5184000})");
}

}  // namespace
}  // namespace KlemborSDK::Testing
