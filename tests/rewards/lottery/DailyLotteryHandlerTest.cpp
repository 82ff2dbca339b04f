/*
 * Tests the daily lottery handler against a scripted backend, a fake wallet and a configuration. A
 * case queues JSON answers or failures, calls the handler, and checks what was sent, what data it
 * now holds, and whether listeners were told. Time comes from the "now" of the answers and moves
 * on with test frames, so draws can be passed without waiting. Answers have to be queued before
 * the call that uses them, since the handler's promises settle during that call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LotteryTestSupport.h"
#include "platform/base/Enum.h"
#include "rewards/lottery/DailyLotteryHandler.h"
#include "support/PromiseExpectations.h"

namespace KlemborSDK::Testing {
namespace {

using OrvaneFramework::IPromise;
using Platform::TimeSpan;

// Both are in seconds, like the timestamps in the answers.
constexpr std::int64_t kNow = 1'000'000;
constexpr std::int64_t kDay = 86'400;

// Raffle data at the server time kNow.
std::string Data(int tickets, std::int64_t drawIn, bool rewardIsReady = false, std::int64_t now = kNow) {
    // Tickets get ids from 1 up and no numbers. Data(2, 30) yields tickets 1 and 2 and a draw at
    // 1000030; a negative drawIn puts the draw in the past.
    std::string list;
    for (int i = 0; i < tickets; ++i) list += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i + 1) + "}";
    return R"({"nextRaffleId": 7, "tickets": [)" + list + R"(], "nextRaffleTimestamp": )" +
           std::to_string(now + drawIn) + R"(, "rewardIsReady": )" + (rewardIsReady ? "true" : "false") +
           R"(, "now": )" + std::to_string(now) + "}";
}

class DailyLotteryHandlerTest : public LotteryHandlerTest {
protected:
    void SetUp() override {
        LotteryHandlerTest::SetUp();
        handler = std::make_shared<DailyLotteryHandler>(script, wallet, config);
    }
    // A handler that fetched the data.
    void Fetched(const std::string& data) {
        // A new handler has no data yet, so its fetch does go to the script, and nothing carries
        // over from an earlier case in a loop. Clearing the calls afterwards lets tests count
        // their own from index 0.
        handler = std::make_shared<DailyLotteryHandler>(script, wallet, config);
        script.Answer(data);
        EXPECT_RESOLVED(handler->FetchLotteryData());
        script.calls.clear();
    }
    // Turns a promise into text that can be compared. The callbacks refer to a local string, so
    // this is meant for promises that have settled by now, whose callbacks run at once; "pending"
    // means that neither did.
    static std::string Outcome(const IPromise<>& promise) {
        std::string outcome = "pending";
        promise.Done([&] { outcome = "resolved"; });
        promise.Catch([&](const std::exception_ptr& error) { outcome = Platform::Describe(error).ToString(); });
        return outcome;
    }
    // Whole seconds, negative once the draw time has passed.
    std::int64_t SecondsTillDraw() { return handler->GetTimeTillNextRaffle().Ticks() / TimeSpan::TicksPerSecond; }

    std::shared_ptr<DailyLotteryHandler> handler;
};

TEST_F(DailyLotteryHandlerTest, TheClockRunsOnWholeRealSecondsAndJumpsToEveryAnswer) {
    Fetched(Data(0, kDay));
    EXPECT_EQ(handler->Now(), kNow);
    // 1.9 seconds count as one whole second, and the 0.9 is kept: the next 0.2 brings the total to
    // 2.1 and the clock to the second one.
    Frame(1.9f);
    EXPECT_EQ(handler->Now(), kNow + 1);
    Frame(0.2f);
    EXPECT_EQ(handler->Now(), kNow + 2);

    // The answer's own time replaces the running one, here a jump from 1000002 to 5000000.
    script.Answer(R"({"code": 200, "data": )" + Data(1, kDay, false, 5'000'000) + "}");
    handler->RegisterTicket({1, 2, 3, 4});
    EXPECT_EQ(handler->Now(), 5'000'000);
    Frame(0.5f);
    EXPECT_EQ(handler->Now(), 5'000'000);

    // An answer without data moves neither the data nor the clock.
    script.Answer(R"({"code": 200})");
    EXPECT_EQ(Outcome(handler->RegisterTicket({1, 2, 3, 4})), "resolved");
    // The half second from before the empty answer still counts: 0.5 and 0.6 together complete one
    // second, while 0.6 alone would not.
    Frame(0.6f);
    EXPECT_EQ(handler->Now(), 5'000'001);
    EXPECT_EQ(handler->GetCurrentTickets().size(), 1u);
}

TEST_F(DailyLotteryHandlerTest, TheStateFollowsTheTicketsTheDrawAndTheReward) {
    // A ready reward counts only when there are tickets and the draw time has come, with 0 seconds
    // left being enough. In the other rows a full set of five tickets waits for results, even
    // before the draw, and fewer tickets mean more are accepted.
    const struct {
        int tickets;
        std::int64_t drawIn;
        bool rewardIsReady;
        DailyLotteryState state;
    } cases[] = {
        {1, 0, true, DailyLotteryState::ReadyToClaimReward},
        {1, -5, true, DailyLotteryState::ReadyToClaimReward},
        {2, 10, true, DailyLotteryState::AcceptingTickets},
        {5, 10, false, DailyLotteryState::WaitingForRaffleResults},
        {5, -5, false, DailyLotteryState::WaitingForRaffleResults},
        {2, -5, false, DailyLotteryState::AcceptingTickets},
        {0, 10, true, DailyLotteryState::AcceptingTickets},
    };
    for (const auto& c : cases) {
        Fetched(Data(c.tickets, c.drawIn, c.rewardIsReady));
        EXPECT_EQ(handler->State(), c.state) << c.tickets << " tickets, draw in " << c.drawIn;
        // With tickets the draw time stays.
        EXPECT_EQ(SecondsTillDraw(), c.drawIn);
    }
    // A handler that has fetched nothing accepts tickets as well.
    EXPECT_EQ(std::make_shared<DailyLotteryHandler>(script, wallet, config)->State(),
              DailyLotteryState::AcceptingTickets);
}

TEST_F(DailyLotteryHandlerTest, WithoutTicketsAPastDrawMovesADayAheadAtEachRead) {
    Fetched(Data(0, -2 * kDay));
    std::vector<std::int64_t> left;
    // Each pass moves the draw by one day at most, instead of jumping to the next future draw.
    // From two days ago it reads one day ago, then exactly now, then, as that also counts as past,
    // one day ahead, where it stays.
    for (int read = 0; read < 4; ++read) {
        EXPECT_EQ(handler->State(), DailyLotteryState::AcceptingTickets);
        left.push_back(SecondsTillDraw());
    }
    // A draw time equal to the clock has passed too.
    EXPECT_EQ(left, (std::vector<std::int64_t>{-kDay, 0, kDay, kDay}));
    // The draw now lies ahead again, so the raffle does not count as ended.
    EXPECT_FALSE(handler->IsCurrentRaffleEnded());
}

TEST_F(DailyLotteryHandlerTest, AFetchAsksOnlyOnceTheDrawTimeHasComeAndKeepsTheDataWhenItFails) {
    // Before the first fetch there is no draw time: the remaining time is zero, yet the raffle is
    // not reported as ended.
    EXPECT_EQ(handler->GetTimeTillNextRaffle(), TimeSpan::Zero());
    EXPECT_FALSE(handler->IsCurrentRaffleEnded());
    script.Answer(Data(2, 30));
    EXPECT_EQ(Outcome(handler->FetchLotteryData()), "resolved");
    EXPECT_EQ(script.Methods(), Strings{"GetDailyLotteryData"});
    EXPECT_EQ(script.calls[0].args, "");
    EXPECT_FALSE(script.calls[0].logStreamEvent);

    // The draw is still 30 seconds away, so this fetch resolves from the data at hand and the call
    // count stays at 1.
    EXPECT_EQ(Outcome(handler->FetchLotteryData()), "resolved");
    EXPECT_EQ(script.calls.size(), 1u);

    // 31 seconds take the clock one past the draw. With two tickets held the draw time does not
    // roll on to the next day, and the following fetch asks the backend again.
    Frame(31);
    EXPECT_EQ(SecondsTillDraw(), -1);
    EXPECT_TRUE(handler->IsCurrentRaffleEnded());
    script.Fail(Code::NoInternet);
    EXPECT_EQ(Outcome(handler->FetchLotteryData()), "InvalidOperationException: NoInternet");
    EXPECT_EQ(script.calls.size(), 2u);
    // The failed fetch leaves the two earlier tickets in place, and three of the five places
    // remain.
    EXPECT_EQ(handler->GetCurrentTickets().size(), 2u);
    EXPECT_EQ(handler->GetAvaialbleTicketAmountLeft(), 3);
}

TEST_F(DailyLotteryHandlerTest, ARegistrationAdoptsTheDataOnlyWhenTheBackendTookIt) {
    Fetched(Data(1, kDay));
    int updates = 0;
    handler->OnDataUdpated().Add([&] { ++updates; });
    // The refused answer carries four tickets on purpose: the code in the answer decides, so the
    // count stays at 1. Only the last row, with code 200, replaces the data and raises the update
    // event.
    const struct {
        std::string answer;
        bool failed;
        std::string outcome;
        std::size_t tickets;
    } cases[] = {
        {R"({"code": 400, "error": "No tickets left", "data": )" + Data(4, kDay) + "}", false,
         "Exception: No tickets left", 1},
        {"", true, "InvalidOperationException: NoInternet", 1},
        {R"({"code": 200, "data": )" + Data(2, kDay) + "}", false, "resolved", 2},
    };
    int expectedUpdates = 0;
    for (const auto& c : cases) {
        if (c.failed) {
            script.Fail(Code::NoInternet);
        } else {
            script.Answer(c.answer);
        }
        // The repeated 7 and the 99 are deliberate, as the handler passes numbers on without
        // judging them.
        EXPECT_EQ(Outcome(handler->RegisterTicket({7, 7, 99})), c.outcome);
        EXPECT_EQ(handler->GetCurrentTickets().size(), c.tickets) << c.outcome;
        if (c.outcome == "resolved") ++expectedUpdates;
        EXPECT_EQ(updates, expectedUpdates) << c.outcome;
    }
    // The numbers go as they are, in a ticket of id 0.
    EXPECT_EQ(script.Methods(), (Strings(3, "RegisterDailyLottery")));
    EXPECT_EQ(script.calls[0].args, R"({"id":0,"numbers":[7,7,99]})");
    EXPECT_TRUE(script.calls[0].logStreamEvent);
}

TEST_F(DailyLotteryHandlerTest, AClaimSetsTheWalletThenTheDataThenTellsThenResolves) {
    Fetched(Data(2, -10, true));
    Strings order;
    wallet.credits.AddOnValueChanged([&](const int& credits) { order.push_back("wallet " + std::to_string(credits)); });
    // The listener reads the tickets while it is being told. Seeing 0 rather than 2 proves that
    // the new data is in place before the event is raised.
    handler->OnDataUdpated().Add(
        [&] { order.push_back("updated " + std::to_string(handler->GetCurrentTickets().size())); });
    script.Answer(R"({"code": 200, "totalReward": 25, "ticketResults": [{"ticket": {"id": 1, "numbers": [1, 2]},
        "numbersGuessed": 2, "reward": 25}], "raffle": {"id": 7, "numbers": [2, 1], "timestamp": 999},
        "wallet": {"rubyCredits": 125}, "data": )" +
                  Data(0, kDay) + "}");
    // The result is put together from several parts of the answer: numbers and timestamp come from
    // the raffle, the tickets from "ticketResults", the sum from "totalReward". The raffle's id
    // does not appear in it.
    handler->ClaimReward().Done(
        [&](const DailyRaffleResult& result) { order.push_back("result " + Platform::Json::ToJson(result)); });
    EXPECT_EQ(order, (Strings{"wallet 125", "updated 0",
                              R"(result {"ActualNumbers":[2,1],"PlayerTickets":[{"ticket":{"id":1,"numbers":[1,2]},)"
                              R"("numbersGuessed":2,"reward":25}],"TotalReward":25,"UnixTimestamp":999})"}));
    EXPECT_EQ(script.calls[0].method, "ClaimDailyLotteryReward");
    EXPECT_EQ(script.calls[0].args, "");
    EXPECT_TRUE(script.calls[0].logStreamEvent);
    // The claimed raffle's tickets are gone with the new data, so the handler moves from claiming
    // back to accepting.
    EXPECT_EQ(handler->State(), DailyLotteryState::AcceptingTickets);
}

TEST_F(DailyLotteryHandlerTest, AClaimAnswerWithoutRaffleWalletOrDataChangesNothingButResolves) {
    Fetched(Data(2, -10, true));
    // A value that differs from the reward of 25 shows that the handler neither adds the reward
    // itself nor resets the wallet when the answer has none.
    wallet.credits.SetValue(40);
    int updates = 0;
    handler->OnDataUdpated().Add([&] { ++updates; });
    script.Answer(R"({"code": 200, "totalReward": 25})");
    std::string result;
    handler->ClaimReward().Done([&](const DailyRaffleResult& claimed) { result = Platform::Json::ToJson(claimed); });
    // Without a raffle the numbers are empty and the timestamp is 0, but the total is still passed
    // on.
    EXPECT_EQ(result, R"({"ActualNumbers":[],"PlayerTickets":[],"TotalReward":25,"UnixTimestamp":0})");
    EXPECT_TRUE(wallet.forcedRefreshes.empty());
    EXPECT_EQ(wallet.credits.Value(), 40);
    EXPECT_EQ(updates, 0);
    // The old data with its two tickets and ready reward stays, so the state still offers the
    // claim.
    EXPECT_EQ(handler->State(), DailyLotteryState::ReadyToClaimReward);

    // Refusals reject as a registration's do.
    script.Answer(R"({"code": 400, "error": "No reward to claim"})").Fail(Code::ScriptException);
    // The two queued replies are used up in order, one for each claim: first the refusal with its
    // own message, then the failed call named by its code.
    const auto refused = handler->ClaimReward();
    refused.Catch([&](const std::exception_ptr& error) { result = Platform::Describe(error).ToString(); });
    EXPECT_EQ(result, "Exception: No reward to claim");
    handler->ClaimReward().Catch(
        [&](const std::exception_ptr& error) { result = Platform::Describe(error).ToString(); });
    EXPECT_EQ(result, "InvalidOperationException: ScriptException");
}

TEST_F(DailyLotteryHandlerTest, TheSequencesCopyTheDataAndNeedIt) {
    // Asking for tickets before any data gives an empty list and logs an error instead of
    // throwing.
    EXPECT_TRUE(handler->GetCurrentTickets().empty());
    EXPECT_EQ(Errors(), Strings{"Do FetchLotterySummary first, no data available"});
    EXPECT_TRUE(handler->GetHistory().empty());
    EXPECT_FALSE(handler->GetLastRaffle());

    // This answer has no "tickets" at all, which reads as an empty list and leaves all five places
    // free. Of the two history entries only the second has a raffle, and its numbers are the ones
    // expected below.
    Fetched(R"({"raffleHistory": [{"id": 1}, {"id": 2, "raffle": {"id": 2, "numbers": [5]}}], "now": 5})");
    EXPECT_FALSE(handler->GetCurrentTickets().size());
    EXPECT_EQ(handler->GetHistory().size(), 2u);
    ASSERT_TRUE(handler->GetLastRaffle());
    EXPECT_EQ(handler->GetLastRaffle()->raffle.numbers, std::vector<std::int32_t>{5});
    EXPECT_EQ(handler->GetAvaialbleTicketAmountLeft(), 5);
    // Comparing addresses checks that the handler hands out the shared configuration's own
    // section, not a copy.
    EXPECT_EQ(&handler->GetConfig(), &config->dailyLottery);
}

}  // namespace
}  // namespace KlemborSDK::Testing
