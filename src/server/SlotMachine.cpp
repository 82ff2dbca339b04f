// "RollSlotMachine" ({"bet": N}): the slot machine of the document "LotteryConfig" ("slotMachine"). The bet is
// taken from the balance and one of the `slots` is rolled at its chance (none: a multiplier of 0); the reward, the
// bet times the slot's multiplier rounded down, is paid at once. Answers {"code": 200, "reward", "multiplier",
// "wallet"} with the balance after both, or {"code": 400, "error"} with the balance untouched for a request that
// is no such record, a bet of 0 or less, or more than the balance.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/json/Json.h"
#include "server/CloudFunctions.h"
#include "server/Credits.h"
#include "server/LotteryConfig.h"

namespace TowerServer {

namespace {

struct RollRequest {
    std::int64_t bet = 0;
};
BOOST_DESCRIBE_STRUCT(RollRequest, (), (bet))

boost::json::object Refused(std::string error) { return {{"code", 400}, {"error", std::move(error)}}; }

std::int32_t RewardOf(std::int64_t bet, float multiplier) {
    const double reward = std::floor(static_cast<double>(bet) * static_cast<double>(multiplier));
    if (!(reward > 0)) return 0;
    return static_cast<std::int32_t>(std::min<double>(reward, std::numeric_limits<std::int32_t>::max()));
}

boost::json::value RollSlotMachine(const boost::json::value& args, CloudFunctionContext& call) {
    RollRequest request;
    try {
        request = Platform::Json::FromValue<RollRequest>(args);
    } catch (const Platform::SerializationException&) {
        return Refused("Invalid request");
    }
    if (request.bet <= 0) return Refused("Invalid bet");
    if (request.bet > Credits::Balance(call)) return Refused("Not enough Zindels");

    const LotteryConfig config = LotteryConfig::Of(call);
    const auto& slots = config.slotMachine.slots;
    const std::size_t rolled = DrawByChance(slots, call.random());
    const float multiplier = rolled < slots.size() ? slots[rolled].multiplier : 0.0f;
    const std::int32_t reward = RewardOf(request.bet, multiplier);
    Credits::Add(call, std::int64_t{reward} - request.bet);
    return boost::json::object{{"code", 200},
                               {"reward", reward},
                               {"multiplier", Platform::Json::ToValue(multiplier)},
                               {"wallet", Credits::Wallet(call)}};
}

}  // namespace

TOWER_CLOUD_FUNCTION("RollSlotMachine", RollSlotMachine)

}  // namespace TowerServer
