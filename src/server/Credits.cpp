/*
 * Keeps one balance row per player, created on first use. Add and Wallet both go through Balance,
 * so the row exists before it is updated or reported.
 */
#include "server/Credits.h"

#include <algorithm>
#include <limits>

namespace TowerServer::Credits {

TOWER_SERVER_TABLE(
    "CREATE TABLE IF NOT EXISTS credits (player_id TEXT PRIMARY KEY NOT NULL REFERENCES accounts (player_id), "
    "balance INTEGER NOT NULL CHECK (balance >= 0))")

namespace {

constexpr std::int64_t kMaxBalance = std::numeric_limits<std::int32_t>::max();

std::int64_t StartingCredits(const CloudFunctionContext& call) {
    const auto* setting = call.settings().if_contains("startingCredits");
    // A missing or non-integer setting counts as 0; the clamp below keeps the first insert within
    // the table's CHECK.
    if (!setting || !setting->is_int64()) return 0;
    return std::clamp<std::int64_t>(setting->as_int64(), 0, kMaxBalance);
}

}  // namespace

std::int32_t Balance(CloudFunctionContext& call) {
    const std::string& player = call.account().playFabId;
    // An existing row is left alone, so the starting credits are granted only once.
    call.db().Run("INSERT INTO credits (player_id, balance) VALUES (?1, ?2) ON CONFLICT (player_id) DO NOTHING", player,
                  StartingCredits(call));
    const std::int64_t balance =
        call.db().QueryValue<std::int64_t>("SELECT balance FROM credits WHERE player_id = ?1", player).value_or(0);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(balance, 0, kMaxBalance));
}

std::int32_t Add(CloudFunctionContext& call, std::int64_t amount) {
    // Limiting the change first keeps the 64-bit sum below from overflowing.
    const std::int64_t change = std::clamp<std::int64_t>(amount, -kMaxBalance, kMaxBalance);
    // A balance of 30 with an amount of -50 becomes 0 and no error is raised, so a caller that
    // must charge in full has to compare with Balance beforehand.
    const std::int64_t balance = std::clamp<std::int64_t>(Balance(call) + change, 0, kMaxBalance);
    call.db().Run("UPDATE credits SET balance = ?1 WHERE player_id = ?2", balance, call.account().playFabId);
    return static_cast<std::int32_t>(balance);
}

boost::json::object Wallet(CloudFunctionContext& call) {
    boost::json::value country = nullptr;
    if (const auto* setting = call.settings().if_contains("country"); setting && setting->is_string()) {
        country = *setting;
    }
    return {{"rubyCredits", Balance(call)}, {"country", std::move(country)}};
}

}  // namespace TowerServer::Credits
