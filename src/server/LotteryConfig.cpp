/*
 * Parses the lottery document anew on each `Of` call, naming it in any parse error, and finds
 * instant lotteries by linear scan.
 */
#include "server/LotteryConfig.h"

#include "platform/json/Json.h"

namespace TowerServer {

LotteryConfig LotteryConfig::Of(const CloudFunctionContext& call) {
    const std::optional<std::string> document = call.titleData().Get("LotteryConfig");
    if (!document) return {};
    try {
        return Platform::Json::FromJson<LotteryConfig>(*document);
    } catch (const Platform::SerializationException& error) {
        throw ScriptError("LotteryConfig: " + error.Message());
    }
}

const LotteryConfig::InstantLottery* LotteryConfig::Find(std::string_view id) const {
    for (const InstantLottery& lottery : instantLotteries) {
        // The first of duplicate ids wins; the pointer aims into this object's vector, so the
        // config must outlive it.
        if (lottery.id == id) return &lottery;
    }
    return nullptr;
}

}  // namespace TowerServer
