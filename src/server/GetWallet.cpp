// "GetWallet": the player's wallet, {"rubyCredits": <balance>, "country": <the setting "country", or null>}.

#include "server/CloudFunctions.h"
#include "server/Credits.h"

namespace TowerServer {

namespace {

boost::json::value GetWallet(const boost::json::value&, CloudFunctionContext& call) { return Credits::Wallet(call); }

}  // namespace

TOWER_CLOUD_FUNCTION("GetWallet", GetWallet)

}  // namespace TowerServer
