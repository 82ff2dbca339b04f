#pragma once

// The lotteries' configuration as the server reads it: the title-data document "LotteryConfig", with only the
// fields the server's rules use (the document holds more, which the client carries).
//
// Chances are percentages: a draw of 0 to 99 falls into the first entry whose running sum of chances exceeds it,
// and past the last entry into none.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "server/CloudFunctions.h"

namespace TowerServer {

struct LotteryConfig {
    struct Reward {
        std::int32_t amount = 0;
        std::int32_t chance = 0;
    };
    // A condition of `type` counts the enrolments in the instant lottery of that id.
    struct Condition {
        std::string type{};
        std::int32_t targetAmount = 0;
    };
    struct InstantLottery {
        std::string id{};
        std::int32_t maximumAttempts = 0;
        std::int32_t cooldownMinutes = 0;
        std::vector<Reward> possibleRewards{};
        Condition condition{};
        bool giveConsolatoryPrize = false;
        std::int32_t minConsolatoryPrize = 0;
        std::int32_t maxConsolatoryPrize = 0;

        // A condition with a type and a target.
        bool HasCondition() const { return !condition.type.empty() && condition.targetAmount != 0; }
    };
    struct RewardForNumberGuess {
        std::int32_t numbersGuessed = 0;
        std::int32_t reward = 0;
    };
    struct DailyLottery {
        std::vector<RewardForNumberGuess> rewardsPerGuessedNumber{};
        std::int32_t maximumTicketsPerRaffle = 5;
        std::int32_t numbersToPickAmount = 4;
        std::int32_t totalNumbersAmount = 55;
        std::int32_t historySize = 30;
        std::int32_t cooldownHours = 24;
    };
    struct Slot {
        std::int32_t chance = 0;
        float multiplier = 0;
    };
    struct SlotMachine {
        std::vector<Slot> slots{};
    };

    std::vector<InstantLottery> instantLotteries{};
    DailyLottery dailyLottery{};
    SlotMachine slotMachine{};

    // The document of the call's title data; the defaults without one. A document that is no such record fails
    // the call (ScriptError).
    static LotteryConfig Of(const CloudFunctionContext& call);

    // Null for an id the document does not hold.
    const InstantLottery* Find(std::string_view id) const;
};

BOOST_DESCRIBE_STRUCT(LotteryConfig::Reward, (), (amount, chance))
BOOST_DESCRIBE_STRUCT(LotteryConfig::Condition, (), (type, targetAmount))
BOOST_DESCRIBE_STRUCT(LotteryConfig::InstantLottery, (),
                      (id, maximumAttempts, cooldownMinutes, possibleRewards, condition, giveConsolatoryPrize,
                       minConsolatoryPrize, maxConsolatoryPrize))
BOOST_DESCRIBE_STRUCT(LotteryConfig::RewardForNumberGuess, (), (numbersGuessed, reward))
BOOST_DESCRIBE_STRUCT(LotteryConfig::DailyLottery, (),
                      (rewardsPerGuessedNumber, maximumTicketsPerRaffle, numbersToPickAmount, totalNumbersAmount,
                       historySize, cooldownHours))
BOOST_DESCRIBE_STRUCT(LotteryConfig::Slot, (), (chance, multiplier))
BOOST_DESCRIBE_STRUCT(LotteryConfig::SlotMachine, (), (slots))
BOOST_DESCRIBE_STRUCT(LotteryConfig, (), (instantLotteries, dailyLottery, slotMachine))

// The index of the entry that a percentage draw falls into (see above); chances.size() for none.
template <class Entry>
std::size_t DrawByChance(const std::vector<Entry>& entries, Platform::Random& random) {
    const std::int64_t roll = random.Range(0, 100);
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        sum += entries[i].chance;
        if (roll < sum) return i;
    }
    return entries.size();
}

}  // namespace TowerServer
