/*
 * Plays the daily lottery of one player through the server's register, data and claim functions,
 * on a clock that the tests move by hand. The fixture writes the rules as title data and logs in;
 * a test then registers tickets, jumps to the draw time and claims the reward. The numbers drawn
 * are random, but the rules and tickets fix the total: either all numbers are drawn, or the
 * tickets cover each possible draw. Tickets, history and balance carry on from one login to the
 * next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ServerTest.h"
#include "platform/json/Json.h"

namespace TowerServer {
namespace {

// 2024-01-01 00:00 UTC, where the fake clock starts: a draw time, so the open raffle is drawn a day later.
constexpr std::int64_t kStart = 1'704'067'200;
constexpr std::int64_t kDay = 86'400;
// A raffle's id is the number of the day it is drawn on, counted from 1970: kStart is day 19723,
// so the first raffle has id 19724 and its draw time is 19724 * 86400.
constexpr std::int64_t kFirstRaffle = kStart / kDay + 1;

class DailyLotteryTest : public Testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        clock = std::make_shared<Platform::FakeDeviceClock>();
        // Four numbers of 1 to 4: every ticket guesses all of them.
        Document(R"({"rewardsPerGuessedNumber": [{"numbersGuessed": 4, "reward": 30}], "maximumTicketsPerRaffle": 3,
                     "numbersToPickAmount": 4, "totalNumbersAmount": 4, "historySize": 2})");
        Open();
    }
    // Replaces the whole LotteryConfig document. It also works after Open: the last test changes
    // the rules while logged in and its next calls follow them.
    void Document(std::string_view dailyLottery) {
        WriteTitleData("LotteryConfig", R"({"dailyLottery": )" + std::string(dailyLottery) + "}");
    }
    boost::json::object Answer(const std::string& name, boost::json::value args = nullptr) {
        return Execute(name, std::move(args)).FunctionResult.as_object();
    }
    // Gives the answer as text. The id sent is only a filler, since the server numbers the tickets
    // itself.
    std::string Register(std::vector<int> numbers) {
        boost::json::array list(numbers.begin(), numbers.end());
        return Call("RegisterDailyLottery", boost::json::object{{"id", 0}, {"numbers", std::move(list)}});
    }
    // To the next draw time, logged in again (a session lasts a day).
    void ToNextDraw() {
        // The division drops the time of day and the + 1 goes to the following midnight, so a
        // clock that stands exactly on a draw time moves a full day: from kStart it advances
        // 86,400,000 ms. The difference is taken in milliseconds, which lands on the draw time
        // even from a fraction of a second.
        const std::int64_t now = clock->UnixMilliseconds() / 1000;
        clock->Advance((now / kDay + 1) * kDay * 1000 - clock->UnixMilliseconds());
        Open();
    }
    std::int64_t Balance() { return Execute("GetWallet").FunctionResult.at("rubyCredits").as_int64(); }
};

TEST_F(DailyLotteryTest, ANewPlayerSeesTheOpenRaffle) {
    EXPECT_EQ(Call("GetDailyLotteryData"), R"({"nextRaffleId":)" + std::to_string(kFirstRaffle) +
                                               R"(,"tickets":[],"raffleHistory":[],"nextRaffleTimestamp":)" +
                                               std::to_string(kStart + kDay) + R"(,"rewardIsReady":false,"now":)" +
                                               std::to_string(kStart) + "}");
}

TEST_F(DailyLotteryTest, OnlyTicketsOfTheConfiguredNumbersAreRegisteredUpToTheMaximum) {
    // In turn: too few numbers, a number twice, one below the range, one above it, and too many.
    for (const std::vector<int>& numbers :
         std::vector<std::vector<int>>{{1, 2, 3}, {1, 2, 3, 3}, {0, 1, 2, 3}, {1, 2, 3, 5}, {1, 2, 3, 4, 4}}) {
        EXPECT_EQ(Register(numbers), R"({"code":400,"error":"Invalid numbers"})") << numbers.size();
    }
    EXPECT_EQ(Call("RegisterDailyLottery", boost::json::string("1,2,3,4")),
              R"({"code":400,"error":"Invalid request"})");

    // The id 9 is ignored and the ticket gets 1, which also shows that the refused tickets above
    // used up no id. The numbers keep the order they were sent in.
    const auto registered = Answer("RegisterDailyLottery", boost::json::object{{"id", 9}, {"numbers", {4, 3, 2, 1}}});
    EXPECT_EQ(registered.at("code"), 200);
    EXPECT_EQ(Platform::Json::ToJson(registered.at("data").at("tickets")), R"([{"id":1,"numbers":[4,3,2,1]}])");
    // Position 1 is right after the opening brace, so the code is the first field of the answer.
    EXPECT_EQ(Register({1, 2, 3, 4}).find(R"("code":200)"), 1u);
    EXPECT_EQ(Register({1, 2, 3, 4}).find(R"("code":200)"), 1u);
    EXPECT_EQ(Register({1, 2, 3, 4}), R"({"code":400,"error":"No tickets left for this raffle"})");
}

TEST_F(DailyLotteryTest, TheDrawWaitsForTheClaimWhichPaysOnceAndKeepsTheHistory) {
    Register({1, 2, 3, 4});
    Register({2, 3, 4, 1});
    EXPECT_EQ(Call("ClaimDailyLotteryReward"), R"({"code":400,"error":"No reward to claim"})");

    ToNextDraw();
    // The first call after the draw time draws; until the claim no ticket is taken.
    EXPECT_EQ(Register({1, 2, 3, 4}), R"({"code":400,"error":"Claim the reward of the last raffle first"})");
    // Until the claim the data still describes the raffle that was drawn, with its id, its draw
    // time and both tickets.
    const auto ready = Answer("GetDailyLotteryData");
    EXPECT_EQ(ready.at("rewardIsReady"), true);
    EXPECT_EQ(ready.at("nextRaffleId"), kFirstRaffle);
    EXPECT_EQ(ready.at("nextRaffleTimestamp"), kStart + kDay);
    EXPECT_EQ(ready.at("tickets").as_array().size(), 2u);

    const auto claimed = Answer("ClaimDailyLotteryReward");
    EXPECT_EQ(claimed.at("code"), 200);
    // Both tickets hold all four numbers, in whatever order, so each wins 30.
    EXPECT_EQ(claimed.at("totalReward"), 60);
    EXPECT_EQ(Platform::Json::ToJson(claimed.at("ticketResults")),
              R"([{"ticket":{"id":1,"numbers":[1,2,3,4]},"numbersGuessed":4,"reward":30},)"
              R"({"ticket":{"id":2,"numbers":[2,3,4,1]},"numbersGuessed":4,"reward":30}])");
    EXPECT_EQ(claimed.at("raffle").at("id"), kFirstRaffle);
    EXPECT_EQ(claimed.at("raffle").at("timestamp"), kStart + kDay);
    // The order of the drawn numbers is random, so they are sorted before they are compared.
    auto drawn = Platform::Json::FromValue<std::vector<int>>(claimed.at("raffle").at("numbers"));
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Platform::Json::ToJson(claimed.at("wallet")), R"({"rubyCredits":60,"country":null})");
    const auto& data = claimed.at("data");
    EXPECT_EQ(data.at("rewardIsReady"), false);
    // The claim opens the next raffle, without tickets and one day after the one just paid.
    EXPECT_EQ(data.at("nextRaffleTimestamp"), kStart + 2 * kDay);
    EXPECT_TRUE(data.at("tickets").as_array().empty());
    ASSERT_EQ(data.at("raffleHistory").as_array().size(), 1u);
    EXPECT_EQ(data.at("raffleHistory").at(0).at("raffle"), claimed.at("raffle"));

    EXPECT_EQ(Call("ClaimDailyLotteryReward"), R"({"code":400,"error":"No reward to claim"})");
    Open();
    EXPECT_EQ(Balance(), 60);
}

TEST_F(DailyLotteryTest, ARaffleWithoutTicketsPassesAndTheHistoryKeepsTheLastRaffles) {
    // Each round takes two days: one raffle with a ticket and one without. The tickets are thus in
    // raffles kFirstRaffle, + 2 and + 4, and the clock ends at kStart + 6 * kDay.
    for (int day = 0; day < 3; ++day) {
        Register({1, 2, 3, 4});
        ToNextDraw();
        EXPECT_EQ(Answer("ClaimDailyLotteryReward").at("code"), 200);
        // A day without tickets.
        ToNextDraw();
    }
    const auto data = Answer("GetDailyLotteryData");
    // Of the three raffles played, historySize 2 keeps the later two, the older one first. The
    // raffles without tickets leave no entry.
    ASSERT_EQ(data.at("raffleHistory").as_array().size(), 2u);
    EXPECT_EQ(data.at("raffleHistory").at(0).at("id"), kFirstRaffle + 2);
    EXPECT_EQ(data.at("raffleHistory").at(1).at("id"), kFirstRaffle + 4);
    EXPECT_EQ(data.at("nextRaffleTimestamp"), kStart + 7 * kDay);
    EXPECT_EQ(Balance(), 90);
}

TEST_F(DailyLotteryTest, ATicketWinsTheRewardOfItsCountOfGuessedNumbers) {
    // One number of 1 to 2: half the tickets guess it.
    Document(R"({"rewardsPerGuessedNumber": [{"numbersGuessed": 0, "reward": 1}, {"numbersGuessed": 1, "reward": 10}],
                 "numbersToPickAmount": 1, "totalNumbersAmount": 2})");
    // The two tickets cover both possible draws, so exactly one of them guesses the number and the
    // total is 10 + 1 whatever is drawn.
    Register({1});
    Register({2});
    ToNextDraw();
    const auto claimed = Answer("ClaimDailyLotteryReward");
    // Which ticket wins is known only from the answer, so the expected result of each is worked
    // out from the drawn number.
    const std::int64_t drawn = claimed.at("raffle").at("numbers").at(0).as_int64();
    const auto& results = claimed.at("ticketResults").as_array();
    for (const auto& result : results) {
        const bool guessed = result.at("ticket").at("numbers").at(0).as_int64() == drawn;
        EXPECT_EQ(result.at("numbersGuessed"), guessed ? 1 : 0);
        EXPECT_EQ(result.at("reward"), guessed ? 10 : 1);
    }
    EXPECT_EQ(claimed.at("totalReward"), 11);
}

}  // namespace
}  // namespace TowerServer
