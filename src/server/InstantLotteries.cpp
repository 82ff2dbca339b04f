// The instant lotteries of the document "LotteryConfig" (the fortune wheel is one).
//
// "GetInstantLotteries" (no argument): {"instantLotteries": [<state>...]}, one state per configured lottery in the
// document's order, a state being {"attemptsMade", "unlockTimestamp", "id", "conditionCounter"}.
//
// "EnrollInstantLottery" (the lottery's id, a JSON string): one attempt at the lottery. Refused with code 400 and an
// error text while it cools down, while its condition is unmet, for an unknown id and for any other argument.
// Otherwise the prize is drawn (each of `possibleRewards` at its chance, else, with `giveConsolatoryPrize`, an
// amount from `minConsolatoryPrize` to `maxConsolatoryPrize`, else nothing), the attempt is counted, and
// {"code": 200, "reward", "state", "affectedLotteries", "wallet"} answers the prize, the lottery's new state, the
// states of the lotteries whose condition the attempt advanced, and the balance with the prize paid.
//
// Rules: a lottery's `maximumAttempts` attempts (no limit for 0 or less) are followed by `cooldownMinutes` of
// cooldown, after which its attempts start again from 0. A condition {"type": <id>, "targetAmount": n} unlocks the
// lottery once n attempts at the lottery <id> have been made since it was last played; playing it locks it again.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "server/CloudFunctions.h"
#include "server/Credits.h"
#include "server/LotteryConfig.h"

namespace TowerServer {

namespace {

struct InstantLotteryState {
    std::int32_t attemptsMade = 0;
    std::int64_t unlockTimestamp = 0;
    std::string id{};
    std::int32_t conditionCounter = 0;
};
BOOST_DESCRIBE_STRUCT(InstantLotteryState, (), (attemptsMade, unlockTimestamp, id, conditionCounter))

using Lottery = LotteryConfig::InstantLottery;

// The player's state of the lottery at the call's time: a cooldown that has ended starts the attempts again.
InstantLotteryState Load(CloudFunctionContext& call, const Lottery& lottery) {
    InstantLotteryState state{.id = lottery.id};
    Platform::Sql::Statement& row = call.db().Query(
        "SELECT attempts_made, unlock_timestamp, condition_counter FROM instant_lotteries "
        "WHERE player_id = ?1 AND lottery_id = ?2",
        call.account().playFabId, lottery.id);
    if (row.Step()) {
        state.attemptsMade = static_cast<std::int32_t>(row.Int64(0));
        state.unlockTimestamp = row.Int64(1);
        state.conditionCounter = static_cast<std::int32_t>(row.Int64(2));
    }
    row.Reset();
    if (lottery.maximumAttempts > 0 && state.attemptsMade >= lottery.maximumAttempts &&
        state.unlockTimestamp <= call.Now()) {
        state.attemptsMade = 0;
    }
    return state;
}

void Save(CloudFunctionContext& call, const InstantLotteryState& state) {
    call.db().Run(
        "INSERT INTO instant_lotteries (player_id, lottery_id, attempts_made, unlock_timestamp, condition_counter) "
        "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (player_id, lottery_id) DO UPDATE SET "
        "attempts_made = excluded.attempts_made, unlock_timestamp = excluded.unlock_timestamp, "
        "condition_counter = excluded.condition_counter",
        call.account().playFabId, state.id, state.attemptsMade, state.unlockTimestamp, state.conditionCounter);
}

std::int32_t DrawPrize(const Lottery& lottery, Platform::Random& random) {
    const std::size_t won = DrawByChance(lottery.possibleRewards, random);
    if (won < lottery.possibleRewards.size()) return std::max(lottery.possibleRewards[won].amount, 0);
    if (!lottery.giveConsolatoryPrize || lottery.minConsolatoryPrize > lottery.maxConsolatoryPrize) return 0;
    const std::uint64_t span =
        static_cast<std::uint64_t>(std::int64_t{lottery.maxConsolatoryPrize} - lottery.minConsolatoryPrize) + 1;
    const std::int64_t amount = lottery.minConsolatoryPrize + static_cast<std::int64_t>(random.NextUInt() % span);
    return static_cast<std::int32_t>(std::max<std::int64_t>(amount, 0));
}

boost::json::object Refused(std::string error) { return {{"code", 400}, {"error", std::move(error)}}; }

boost::json::value GetInstantLotteries(const boost::json::value&, CloudFunctionContext& call) {
    boost::json::array states;
    for (const Lottery& lottery : LotteryConfig::Of(call).instantLotteries)
        states.push_back(Platform::Json::ToValue(Load(call, lottery)));
    return {{"instantLotteries", std::move(states)}};
}

boost::json::value EnrollInstantLottery(const boost::json::value& args, CloudFunctionContext& call) {
    if (!args.is_string()) return Refused("Invalid request");
    const std::string id(args.as_string());
    const LotteryConfig config = LotteryConfig::Of(call);
    const Lottery* lottery = config.Find(id);
    if (!lottery) return Refused("Lottery not found");

    InstantLotteryState state = Load(call, *lottery);
    if (call.Now() < state.unlockTimestamp) return Refused("Lottery is on cooldown");
    if (lottery->HasCondition() && state.conditionCounter < lottery->condition.targetAmount)
        return Refused("Lottery is locked");

    const std::int32_t reward = DrawPrize(*lottery, call.random());
    if (state.attemptsMade < std::numeric_limits<std::int32_t>::max()) ++state.attemptsMade;
    if (lottery->maximumAttempts > 0 && state.attemptsMade >= lottery->maximumAttempts)
        state.unlockTimestamp = call.Now() + std::int64_t{std::max(lottery->cooldownMinutes, 0)} * 60;
    if (lottery->HasCondition()) state.conditionCounter = 0;
    Save(call, state);

    boost::json::array affected;
    for (const Lottery& other : config.instantLotteries) {
        if (other.id == id || !other.HasCondition() || other.condition.type != id) continue;
        InstantLotteryState counted = Load(call, other);
        if (counted.conditionCounter >= other.condition.targetAmount) continue;
        ++counted.conditionCounter;
        Save(call, counted);
        affected.push_back(Platform::Json::ToValue(counted));
    }

    Credits::Add(call, reward);
    return boost::json::object{{"code", 200},
                               {"reward", reward},
                               {"state", Platform::Json::ToValue(state)},
                               {"affectedLotteries", std::move(affected)},
                               {"wallet", Credits::Wallet(call)}};
}

}  // namespace

TOWER_SERVER_TABLE(
    "CREATE TABLE IF NOT EXISTS instant_lotteries (player_id TEXT NOT NULL REFERENCES accounts (player_id), "
    "lottery_id TEXT NOT NULL, attempts_made INTEGER NOT NULL, unlock_timestamp INTEGER NOT NULL, "
    "condition_counter INTEGER NOT NULL, PRIMARY KEY (player_id, lottery_id))")
TOWER_CLOUD_FUNCTION("GetInstantLotteries", GetInstantLotteries)
TOWER_CLOUD_FUNCTION("EnrollInstantLottery", EnrollInstantLottery)

}  // namespace TowerServer
