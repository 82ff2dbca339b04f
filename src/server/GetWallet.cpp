// "GetWallet": the player's wallet, {"rubyCredits": <balance>, "country": <the setting "country", or null>}.

#include "server/CloudFunctions.h"
#include "server/Credits.h"

namespace TowerServer {

namespace {

boost::json::value GetWallet(const boost::json::value&, CloudFunctionContext& call) {
    boost::json::value country = nullptr;
    if (const auto* setting = call.settings().if_contains("country"); setting && setting->is_string())
        country = *setting;
    return {{"rubyCredits", Credits::Balance(call)}, {"country", std::move(country)}};
}

}  // namespace

TOWER_CLOUD_FUNCTION("GetWallet", GetWallet)

}  // namespace TowerServer
