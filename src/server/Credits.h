#pragma once

// The player's credits (Zindels): one balance per player, which only cloud functions change, in the call's
// transaction. A player's first balance is the local backend's setting "startingCredits" (0 when not set).

#include <cstdint>

#include <boost/json/object.hpp>

#include "server/CloudFunctions.h"

namespace TowerServer::Credits {

// Never below 0, never above the largest 32-bit integer (the wallet's field).
std::int32_t Balance(CloudFunctionContext& call);
// Adds the amount (takes it when negative) and answers the new balance, held within the range of Balance.
std::int32_t Add(CloudFunctionContext& call, std::int64_t amount);

// The player's wallet as the functions answer it: {"rubyCredits": <balance>, "country": <the setting "country",
// or null>}.
boost::json::object Wallet(CloudFunctionContext& call);

}  // namespace TowerServer::Credits
