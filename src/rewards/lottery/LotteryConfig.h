#pragma once

// The lotteries' configuration, the title-data document "LotteryConfig": the instant lotteries (the fortune wheel
// among them), the daily raffle and the slot machine. The backend decides every outcome from it; the client reads
// only a few of its fields and carries the others unchanged.
//
//     {"instantLotteries": [{"id": "fortune_wheel", "maximumAttempts": 3, "cooldownMinutes": 240,
//                            "possibleRewards": [{"amount": 100, "chance": 5}], "condition": {"type": "",
//                            "targetAmount": 0}, "giveConsolatoryPrize": true, "minConsolatoryPrize": 5,
//                            "maxConsolatoryPrize": 11}],
//      "dailyLottery": {"rewardsPerGuessedNumber": [{"numbersGuessed": 4, "reward": 1000}]},
//      "slotMachine": {"slots": [{"chance": 20, "multiplier": 1.5}]}}

#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

namespace KlemborSDK {

// A prize of an instant lottery, won with `chance` percent.
struct RewardConfig {
    std::int32_t amount = 0;
    std::int32_t chance = 0;
};
BOOST_DESCRIBE_STRUCT(RewardConfig, (), (amount, chance))

// What unlocks a lottery: `targetAmount` steps of the kind `type`. No type or no target: always unlocked.
struct Condition {
    std::string type{};
    std::int32_t targetAmount = 0;
};
BOOST_DESCRIBE_STRUCT(Condition, (), (type, targetAmount))

struct InstantLotteryConfig {
    std::string id{};
    std::int32_t maximumAttempts = 0;
    std::int32_t cooldownMinutes = 0;
    // The fortune wheel shows the first amount beside the consolatory range.
    std::vector<RewardConfig> possibleRewards{};
    Condition condition{};
    bool isSuper = false;
    bool giveConsolatoryPrize = false;
    std::int32_t minConsolatoryPrize = 0;
    std::int32_t maxConsolatoryPrize = 0;
};
BOOST_DESCRIBE_STRUCT(InstantLotteryConfig, (),
                      (id, maximumAttempts, cooldownMinutes, possibleRewards, condition, isSuper, giveConsolatoryPrize,
                       minConsolatoryPrize, maxConsolatoryPrize))

// The prize of a raffle ticket that guessed `numbersGuessed` of the drawn numbers.
struct RewardForNumberGuess {
    std::int32_t numbersGuessed = 0;
    std::int32_t reward = 0;
};
BOOST_DESCRIBE_STRUCT(RewardForNumberGuess, (), (numbersGuessed, reward))

struct DailyLotteryConfig {
    std::vector<RewardForNumberGuess> rewardsPerGuessedNumber{};
    std::int32_t maximumTicketsPerRaffle = 5;
    // Each ticket picks this many numbers of 1 to totalNumbersAmount.
    std::int32_t numbersToPickAmount = 4;
    std::int32_t totalNumbersAmount = 55;
    std::int32_t historySize = 30;
    std::int32_t cooldownHours = 24;
};
BOOST_DESCRIBE_STRUCT(DailyLotteryConfig, (),
                      (rewardsPerGuessedNumber, maximumTicketsPerRaffle, numbersToPickAmount, totalNumbersAmount,
                       historySize, cooldownHours))

// A roll of the slot machine that multiplies the bet, rolled with `chance` percent.
struct SlotMachineReward {
    std::int32_t chance = 0;
    float multiplier = 0;
};
BOOST_DESCRIBE_STRUCT(SlotMachineReward, (), (chance, multiplier))

struct SlotMachineConfig {
    std::vector<SlotMachineReward> slots{};
};
BOOST_DESCRIBE_STRUCT(SlotMachineConfig, (), (slots))

struct LotteryConfig {
    std::vector<InstantLotteryConfig> instantLotteries{};
    DailyLotteryConfig dailyLottery{};
    SlotMachineConfig slotMachine{};
    bool showWithdrawButton = false;
    bool testMode = false;
    bool resetCounterOnDaySkip = false;
    std::int32_t dayInSeconds = 5184000;
};
BOOST_DESCRIBE_STRUCT(LotteryConfig, (),
                      (instantLotteries, dailyLottery, slotMachine, showWithdrawButton, testMode, resetCounterOnDaySkip,
                       dayInSeconds))

}  // namespace KlemborSDK
