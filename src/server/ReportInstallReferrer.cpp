// "ReportInstallReferrer": the campaign link the game was installed from, sent after every login, with the build
// and whether the partner platform's app is on the device. Each report is kept as it came for the player who
// called; the answer is {"code": 200}, or {"code": 400, "error": ...} for a referrer above 4 KiB, which is kept
// nowhere. A request that is no such record fails the call.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/json/Json.h"
#include "server/CloudFunctions.h"

namespace TowerServer {

namespace {

constexpr std::size_t kMaxReferrerBytes = 4096;

struct InstallReferrerReport {
    std::string referrer;
    std::int32_t buildNumber = 0;
    bool isPembleInstalled = false;
};
BOOST_DESCRIBE_STRUCT(InstallReferrerReport, (), (referrer, buildNumber, isPembleInstalled))

boost::json::value ReportInstallReferrer(const boost::json::value& args, CloudFunctionContext& call) {
    const auto report = Platform::Json::FromValue<InstallReferrerReport>(args);
    if (report.referrer.size() > kMaxReferrerBytes) return {{"code", 400}, {"error", "Referrer too long"}};
    call.db().Run(
        "INSERT INTO install_referrers (player_id, reported_at, referrer, build_number, pemble_installed) "
        "VALUES (?1, ?2, ?3, ?4, ?5)",
        call.account().playFabId, call.Now(), report.referrer, report.buildNumber, report.isPembleInstalled);
    return {{"code", 200}};
}

}  // namespace

TOWER_SERVER_TABLE(
    "CREATE TABLE IF NOT EXISTS install_referrers (player_id TEXT NOT NULL, reported_at INTEGER NOT NULL, "
    "referrer TEXT NOT NULL, build_number INTEGER NOT NULL, pemble_installed INTEGER NOT NULL)")
TOWER_CLOUD_FUNCTION("ReportInstallReferrer", ReportInstallReferrer)

}  // namespace TowerServer
