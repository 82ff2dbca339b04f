// The player's copy of the progress: "GetProgressSummary" -> {totalProgress, md5} (0 and "" before the first
// upload), "GetProgress" -> {achievements, quests, totalProgress, md5, bundle, version}, and "UploadProgress" with
// that record -> {code}. An upload keeps what claims decided (Progress.h); the copy's checksum and total are the
// server's own, whatever the upload says they are.

#include "platform/json/Json.h"
#include "server/CloudFunctions.h"
#include "server/Progress.h"

namespace TowerServer {

namespace {

using namespace Progress;

struct ProgressRecord {
    std::vector<AchievementState> achievements;
    std::vector<QuestState> quests;
    std::int32_t totalProgress = 0;
    std::string md5;
    std::string bundle;
    std::int32_t version = 0;
};
BOOST_DESCRIBE_STRUCT(ProgressRecord, (), (achievements, quests, totalProgress, md5, bundle, version))

boost::json::value GetProgressSummary(const boost::json::value&, CloudFunctionContext& call) {
    const std::optional<Stored> stored = Load(call);
    if (!stored) return {{"totalProgress", 0}, {"md5", ""}};
    return {{"totalProgress", Total(stored->copy, LoadRules(call))}, {"md5", Checksum(stored->copy)}};
}

boost::json::value GetProgress(const boost::json::value&, CloudFunctionContext& call) {
    std::optional<Stored> stored = Load(call);
    if (!stored) return Platform::Json::ToValue(ProgressRecord{});
    const std::int32_t total = Total(stored->copy, LoadRules(call));
    std::string md5 = Checksum(stored->copy);
    return Platform::Json::ToValue(ProgressRecord{std::move(stored->copy.achievements), std::move(stored->copy.quests),
                                                  total, std::move(md5), std::move(stored->bundle), stored->version});
}

boost::json::value UploadProgress(const boost::json::value& args, CloudFunctionContext& call) {
    auto upload = Platform::Json::FromValue<ProgressRecord>(args);
    const Copy stored = Load(call).value_or(Stored{}).copy;
    Save(call, {Merge(stored, {std::move(upload.achievements), std::move(upload.quests)}), std::move(upload.bundle),
                upload.version});
    return {{"code", 200}};
}

}  // namespace

TOWER_CLOUD_FUNCTION("GetProgressSummary", GetProgressSummary)
TOWER_CLOUD_FUNCTION("GetProgress", GetProgress)
TOWER_CLOUD_FUNCTION("UploadProgress", UploadProgress)

}  // namespace TowerServer
