// "GetVersion" {bundleId} -> {code, version}: the live version of an application, from the local backend's setting
// "versions" ({"<bundle id>": "<version>"}), else this program's own version for its own bundle id; 404 with an
// `error` for any other bundle.

#include <string>

#include "platform/engine/Application.h"
#include "platform/json/Json.h"
#include "server/CloudFunctions.h"

namespace TowerServer {

namespace {

struct GetVersionRequest {
    std::string bundleId;
};
BOOST_DESCRIBE_STRUCT(GetVersionRequest, (), (bundleId))

boost::json::value GetVersion(const boost::json::value& args, CloudFunctionContext& call) {
    const auto request = Platform::Json::FromValue<GetVersionRequest>(args);
    if (const auto* versions = call.settings().if_contains("versions"); versions && versions->is_object()) {
        if (const auto* version = versions->as_object().if_contains(request.bundleId);
            version && version->is_string()) {
            return {{"code", 200}, {"version", *version}};
        }
    }
    if (request.bundleId == Platform::kBundleIdentifier) {
        return {{"code", 200}, {"version", Platform::kProgramVersion}};
    }
    return {{"code", 404}, {"error", "Unknown bundle"}};
}

}  // namespace

TOWER_CLOUD_FUNCTION("GetVersion", GetVersion)

}  // namespace TowerServer
