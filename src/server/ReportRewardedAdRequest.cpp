// "ReportRewardedAdRequest": how the player's rewarded adverts have been loading since the last report: how many
// loads were requested and how many were still unfinished 10, 20, 30 and 60 seconds after their request, with the
// build that counted them. Each report is kept as it came; the answer is {"code": 200}, or 400 for counts below 0.

#include <cstdint>

#include "platform/json/Json.h"
#include "server/CloudFunctions.h"

namespace TowerServer {

namespace {

struct RewardedAdRequests {
    std::int32_t requests = 0;
    std::int32_t timeout10Sec = 0;
    std::int32_t timeout20Sec = 0;
    std::int32_t timeout30Sec = 0;
    std::int32_t timeout60Sec = 0;
    std::int32_t buildNumber = 0;
};
BOOST_DESCRIBE_STRUCT(RewardedAdRequests, (),
                      (requests, timeout10Sec, timeout20Sec, timeout30Sec, timeout60Sec, buildNumber))

boost::json::value ReportRewardedAdRequest(const boost::json::value& args, CloudFunctionContext& call) {
    const auto report = Platform::Json::FromValue<RewardedAdRequests>(args);
    if (report.requests < 0 || report.timeout10Sec < 0 || report.timeout20Sec < 0 || report.timeout30Sec < 0 ||
        report.timeout60Sec < 0) {
        return {{"code", 400}, {"error", "Counts cannot be negative"}};
    }
    call.db().Run(
        "INSERT INTO rewarded_ad_requests (player_id, reported_at, requests, timeout_10s, timeout_20s, timeout_30s, "
        "timeout_60s, build_number) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
        call.account().playFabId, call.Now(), report.requests, report.timeout10Sec, report.timeout20Sec,
        report.timeout30Sec, report.timeout60Sec, report.buildNumber);
    return {{"code", 200}};
}

}  // namespace

TOWER_SERVER_TABLE(
    "CREATE TABLE IF NOT EXISTS rewarded_ad_requests (player_id TEXT NOT NULL, reported_at INTEGER NOT NULL, "
    "requests INTEGER NOT NULL, timeout_10s INTEGER NOT NULL, timeout_20s INTEGER NOT NULL, "
    "timeout_30s INTEGER NOT NULL, timeout_60s INTEGER NOT NULL, build_number INTEGER NOT NULL)")
TOWER_CLOUD_FUNCTION("ReportRewardedAdRequest", ReportRewardedAdRequest)

}  // namespace TowerServer
