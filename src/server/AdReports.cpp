// "ReportRewardedAd" and "ReportInterstitialAd": an advert the player watched, rewarded ones with their placement,
// each kept as it came for the player who called, with the player id and build the client named. The custom id the
// client sends (its advertising or device identifier, the account's login) is kept as its SHA-256, as the logins
// keep it, never in clear. The answer is an empty record; a request that is no such record fails the call.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Crypto.h"
#include "platform/crypto/Encoding.h"
#include "platform/json/Json.h"
#include "server/CloudFunctions.h"

namespace TowerServer {

namespace {

constexpr std::size_t kMaxTextBytes = 1024;

struct AdReport {
    std::optional<std::string> userId;
    std::optional<std::string> placement;
    std::optional<std::string> advertisementId;
    std::int32_t buildNumber = 0;
};
BOOST_DESCRIBE_STRUCT(AdReport, (), (userId, placement, advertisementId, buildNumber))

void Bound(const std::optional<std::string>& text, std::string_view field) {
    if (text && text->size() > kMaxTextBytes) {
        throw ScriptError(std::string(field) + " is longer than " + std::to_string(kMaxTextBytes) + " bytes");
    }
}

boost::json::value Keep(const boost::json::value& args, CloudFunctionContext& call, std::string_view kind) {
    const auto report = Platform::Json::FromValue<AdReport>(args);
    Bound(report.userId, "userId");
    Bound(report.placement, "placement");
    Bound(report.advertisementId, "advertisementId");
    std::optional<std::string> advertisementIdHash;
    if (report.advertisementId) {
        advertisementIdHash =
            Platform::Crypto::ToHexLower(Platform::Crypto::Sha256(Platform::Crypto::AsBytes(*report.advertisementId)));
    }
    call.db().Run(
        "INSERT INTO ad_reports (player_id, reported_at, kind, user_id, placement, advertisement_id_hash, "
        "build_number) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        call.account().playFabId, call.Now(), kind, report.userId, report.placement, advertisementIdHash,
        report.buildNumber);
    return boost::json::object{};
}

boost::json::value ReportRewardedAd(const boost::json::value& args, CloudFunctionContext& call) {
    return Keep(args, call, "rewarded");
}

boost::json::value ReportInterstitialAd(const boost::json::value& args, CloudFunctionContext& call) {
    return Keep(args, call, "interstitial");
}

}  // namespace

TOWER_SERVER_TABLE(
    "CREATE TABLE IF NOT EXISTS ad_reports (player_id TEXT NOT NULL, reported_at INTEGER NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('rewarded', 'interstitial')), user_id TEXT, placement TEXT, "
    "advertisement_id_hash TEXT, build_number INTEGER NOT NULL)")
TOWER_CLOUD_FUNCTION("ReportRewardedAd", ReportRewardedAd)
TOWER_CLOUD_FUNCTION("ReportInterstitialAd", ReportInterstitialAd)

}  // namespace TowerServer
