/*
 * Plays complete lottery flows against the embedded backend and checks that the wallet on the
 * client agrees with the balance the backend keeps. Credits reads the shown wallet, while Balance
 * asks the backend with a call of its own. The outcomes of draws are not fixed, so expectations
 * are ranges or are worked out from the result itself. StartLotteries has to run before a handler
 * is reached, and again after Restart. Time has two sides: the fake device clock moves the
 * backend, and Frame moves the client.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "LotteryEndToEndTest.h"
#include "platform/base/Enum.h"

namespace KlemborSDK::Testing {
namespace {

using KlemborTesting::Strings;

TEST_F(LotteryEndToEndTest, AWinningSpinOfTheWheelIsCreditedOnceAcrossARestart) {
    StartLotteries();
    Strings ids;
    for (const auto& state : Lottery::Instant().GetLotteries()) ids.push_back(state.id);
    EXPECT_EQ(ids, (Strings{"fortune_wheel", "test3", "test"}));
    EXPECT_EQ(Lottery::Instant().GetLotteryAttemptsLeft("fortune_wheel"), 3);

    const LotteryResult won = Enroll("fortune_wheel");
    ASSERT_EQ(won.type, LotteryResultType::Success);
    // The jackpot, or an amount of the consolatory range: what the wheel shows.
    EXPECT_TRUE(won.rewardAmount == 100 || (won.rewardAmount >= 5 && won.rewardAmount <= 11)) << won.rewardAmount;
    // The player starts with 50, so a reward of 7 must show as 57 on both sides.
    EXPECT_EQ(Credits(), 50 + won.rewardAmount);
    EXPECT_EQ(Balance(), 50 + won.rewardAmount);
    EXPECT_EQ(Lottery::Instant().GetLotteryAttemptsLeft("fortune_wheel"), 2);

    // The engine, application and backend are new while the database stays, so the values below
    // must come from stored data.
    Restart();
    StartLotteries();
    EXPECT_EQ(Credits(), 50 + won.rewardAmount);
    EXPECT_EQ(Balance(), 50 + won.rewardAmount);
    EXPECT_EQ(Lottery::Instant().GetLotteryAttemptsLeft("fortune_wheel"), 2);
    EXPECT_FALSE(Lottery::Instant().IsOnCooldown("fortune_wheel"));
}

TEST_F(LotteryEndToEndTest, TheLastAttemptCoolsTheWheelDownOnTheServersClock) {
    StartLotteries();
    for (int spin = 0; spin < 3; ++spin) ASSERT_EQ(Enroll("fortune_wheel").type, LotteryResultType::Success);
    EXPECT_TRUE(Lottery::Instant().IsOnCooldown("fortune_wheel"));
    // Four hours from the last spin, less the seconds of real time since the raffle's clock was set.
    const double minutes = Lottery::Instant().GetLotteryCooldown("fortune_wheel").TotalMinutes();
    EXPECT_GT(minutes, 239);
    EXPECT_LE(minutes, 240);
    EXPECT_EQ(Lottery::Instant().GetLotteryAttemptsLeft("fortune_wheel"), 0);

    const int balance = Balance();
    const LotteryResult refused = Enroll("fortune_wheel");
    // The refusal comes back as a resolved promise with InvalidRequest and amount 0, not as a
    // rejection, and it leaves the balance as it was.
    EXPECT_EQ(refused, (LotteryResult{LotteryResultType::InvalidRequest, 0}));
    EXPECT_EQ(Errors(), Strings{"Enroll Instant Lottery with id 'fortune_wheel': Lottery is on cooldown"});
    EXPECT_EQ(Balance(), balance);
}

TEST_F(LotteryEndToEndTest, AttemptsAtTestThreeUnlockTest) {
    StartLotteries();
    Strings changes;
    const auto token = InstantLotteryHandler::OnInstantLotteryChanged().Add([&](const InstantLotteryState& state) {
        changes.push_back(state.id + " " + std::to_string(state.conditionCounter));
    });
    LockProgress progress;
    EXPECT_TRUE(Lottery::Instant().IsLocked("test", progress));
    EXPECT_EQ(progress, (LockProgress{0, 3}));
    // A locked lottery is refused and nothing is announced: the list checked below begins with the
    // first attempt at test3.
    EXPECT_EQ(Enroll("test").type, LotteryResultType::InvalidRequest);

    int paid = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const LotteryResult result = Enroll("test3");
        ASSERT_EQ(result.type, LotteryResultType::Success);
        paid += result.rewardAmount;
    }
    // Each attempt announces the affected lottery first and then the one played, so test counts 1,
    // 2, 3 while test3 stays at 0.
    EXPECT_EQ(changes, (Strings{"test 1", "test3 0", "test 2", "test3 0", "test 3", "test3 0"}));
    EXPECT_FALSE(Lottery::Instant().IsLocked("test", progress));
    EXPECT_EQ(progress, (LockProgress{3, 3}));

    const LotteryResult unlocked = Enroll("test");
    ASSERT_EQ(unlocked.type, LotteryResultType::Success);
    EXPECT_GE(unlocked.rewardAmount, 20);
    EXPECT_EQ(Balance(), 50 + paid + unlocked.rewardAmount);
    // The paid attempt uses up the met condition, so test is locked once more.
    EXPECT_TRUE(Lottery::Instant().IsLocked("test", progress));
    InstantLotteryHandler::OnInstantLotteryChanged().Remove(token);
}

TEST_F(LotteryEndToEndTest, ATicketIsDrawnAtMidnightAndItsRewardPaidOnce) {
    // Ten seconds before the draw, logged in then.
    clock->Set((kStart + kDay - 10) * 1000);
    // SetUp has already opened a backend and logged in at the old time, so both are done again at
    // the new one.
    OpenBackend();
    StartLotteries();
    DailyLotteryHandler& daily = Lottery::Daily();
    EXPECT_EQ(daily.Now(), kStart + kDay - 10);
    EXPECT_EQ(Settle(daily.RegisterTicket({3, 14, 15, 42})), "resolved");
    ASSERT_EQ(daily.GetCurrentTickets().size(), 1u);
    EXPECT_EQ(daily.GetCurrentTickets()[0].numbers, (std::vector<std::int32_t>{3, 14, 15, 42}));
    EXPECT_EQ(daily.GetAvaialbleTicketAmountLeft(), 4);
    EXPECT_EQ(daily.State(), DailyLotteryState::AcceptingTickets);
    EXPECT_EQ(Settle(daily.RegisterTicket({3, 14, 15})), "Exception: Invalid numbers");

    // Midnight on both clocks.
    clock->Advance(10'000);
    Frame(10.0f);
    EXPECT_LE(daily.GetTimeTillNextRaffle(), Platform::TimeSpan::Zero());
    EXPECT_EQ(Settle(daily.FetchLotteryData()), "resolved");
    EXPECT_EQ(daily.State(), DailyLotteryState::ReadyToClaimReward);

    const auto claim = daily.ClaimReward();
    ASSERT_EQ(Settle(claim), "resolved");
    DailyRaffleResult result;
    claim.Done([&](const DailyRaffleResult& claimed) { result = claimed; });
    EXPECT_EQ(result.UnixTimestamp, kStart + kDay);
    ASSERT_EQ(result.ActualNumbers.size(), 4u);
    // The set drops duplicates and sorts: four entries prove the numbers distinct, and its two
    // ends are the smallest and the largest.
    const std::set<std::int32_t> drawn(result.ActualNumbers.begin(), result.ActualNumbers.end());
    EXPECT_EQ(drawn.size(), 4u);
    EXPECT_GE(*drawn.begin(), 1);
    EXPECT_LE(*drawn.rbegin(), 55);
    ASSERT_EQ(result.PlayerTickets.size(), 1u);
    const auto guessed = std::count_if(drawn.begin(), drawn.end(),
                                       [](std::int32_t n) { return n == 3 || n == 14 || n == 15 || n == 42; });
    EXPECT_EQ(result.PlayerTickets[0].numbersGuessed, guessed);
    // The index is the count of hits, so two hits pay 20. It cannot pass 4, since drawn holds four
    // distinct numbers.
    const int prizes[] = {0, 5, 20, 100, 1000};
    EXPECT_EQ(result.TotalReward, prizes[guessed]);
    EXPECT_EQ(Balance(), 50 + result.TotalReward);
    EXPECT_EQ(Credits(), 50 + result.TotalReward);
    EXPECT_EQ(daily.State(), DailyLotteryState::AcceptingTickets);
    ASSERT_TRUE(daily.GetLastRaffle());
    EXPECT_EQ(daily.GetLastRaffle()->raffle.numbers, result.ActualNumbers);

    EXPECT_EQ(Settle(daily.ClaimReward()), "Exception: No reward to claim");
    EXPECT_EQ(Balance(), 50 + result.TotalReward);
}

TEST_F(LotteryEndToEndTest, ASpinTakesTheBetAndPaysTheRoll) {
    StartLotteries();
    EXPECT_EQ(Credits(), 50);
    const auto spin = [&](int bet) {
        const auto spun = Lottery::SlotMachine().Spin(bet);
        EXPECT_EQ(Settle(spun), "resolved");
        SlotMachineHandler::SlotMachineResult result;
        spun.Done([&](const SlotMachineHandler::SlotMachineResult& r) { result = r; });
        return result;
    };
    const auto rolled = spin(10);
    ASSERT_TRUE(rolled.success);
    // These multipliers have exact binary forms, so looking a float up by equality works.
    const std::set<float> multipliers{0.0f, 0.5f, 1.5f, 3.0f, 10.0f};
    EXPECT_TRUE(multipliers.count(rolled.multiplier)) << rolled.multiplier;
    EXPECT_EQ(rolled.reward, static_cast<int>(10 * rolled.multiplier));
    // The bet is taken whatever the roll: a multiplier of 0.5 returns 5, giving 50 - 10 + 5 = 45.
    EXPECT_EQ(Balance(), 40 + rolled.reward);
    EXPECT_EQ(Credits(), 40 + rolled.reward);

    // A bet above the balance is not sent.
    EXPECT_FALSE(spin(1000).success);
    EXPECT_EQ(Balance(), 40 + rolled.reward);
}

}  // namespace
}  // namespace KlemborSDK::Testing
