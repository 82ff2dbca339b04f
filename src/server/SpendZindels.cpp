// "SpendZindels": takes Zindels from the player's balance, {"amount": N}. The reward facade sends the request's
// JSON text as a string; an object is read too. Answers {"code": 200, "wallet": <the wallet after spending>}, or
// {"code": 400, "error": ...} with the balance untouched for a request that is not such a record, an amount of 0 or
// less, or more than the balance.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/Json.h"
#include "server/CloudFunctions.h"
#include "server/Credits.h"

namespace TowerServer {

namespace {

struct SpendRequest {
    std::int64_t amount = 0;
};
BOOST_DESCRIBE_STRUCT(SpendRequest, (), (amount))

// None when the argument is no such record.
std::optional<SpendRequest> RequestOf(const boost::json::value& args) {
    try {
        if (args.is_string()) return Platform::Json::FromJson<SpendRequest>(args.as_string());
        return Platform::Json::FromValue<SpendRequest>(args);
    } catch (const Platform::Exception&) {
        return std::nullopt;
    }
}

boost::json::object Refused(std::string error) { return {{"code", 400}, {"error", std::move(error)}}; }

boost::json::value SpendZindels(const boost::json::value& args, CloudFunctionContext& call) {
    const std::optional<SpendRequest> request = RequestOf(args);
    if (!request) return Refused("Invalid request");
    if (request->amount <= 0) return Refused("Invalid amount");
    if (request->amount > Credits::Balance(call)) return Refused("Not enough Zindels");
    call.db().Run("UPDATE credits SET balance = balance - ?1 WHERE player_id = ?2", request->amount,
                  call.account().playFabId);
    return boost::json::object{{"code", 200}, {"wallet", Credits::Wallet(call)}};
}

}  // namespace

TOWER_CLOUD_FUNCTION("SpendZindels", SpendZindels)

}  // namespace TowerServer
