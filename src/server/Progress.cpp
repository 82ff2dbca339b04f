/*
 * Keeps each player's progress as one SQL row with the copy as JSON text, and does the arithmetic
 * on that copy. A handler loads the row, changes or merges the copy and saves it whole. Checksum
 * and total are worked out from the copy on request and not stored. JSON that does not parse gives
 * the same empty result as a missing row or document, so callers have one case to handle.
 */
#include "server/Progress.h"

#include <algorithm>
#include <exception>

#include "platform/crypto/Crypto.h"
#include "platform/crypto/Encoding.h"
#include "platform/json/Json.h"

namespace TowerServer::Progress {

TOWER_SERVER_TABLE(
    "CREATE TABLE IF NOT EXISTS progress (player_id TEXT PRIMARY KEY NOT NULL REFERENCES accounts (player_id), "
    "data TEXT NOT NULL, bundle TEXT NOT NULL, version INTEGER NOT NULL)")

namespace {

template <class T>
const T* FindFirst(const std::vector<T>& items, std::string_view id) {
    const auto it = std::find_if(items.begin(), items.end(), [id](const T& item) { return item.id == id; });
    return it == items.end() ? nullptr : &*it;
}

// The stored quest was claimed since the uploader last heard of it.
bool ClaimedSince(const QuestState& stored, const QuestState& uploaded) {
    // Any difference counts, in either direction: claiming a repeatable quest puts rewardClaimed
    // back to false and may set unlockTimestamp to 0, so a later state need not have larger
    // values.
    return stored.rewardClaimed != uploaded.rewardClaimed ||
           stored.completedTimesAmount != uploaded.completedTimesAmount ||
           stored.unlockTimestamp != uploaded.unlockTimestamp;
}

bool ClaimedSince(const AchievementState& stored, const AchievementState& uploaded) {
    if (stored.currentStep > uploaded.currentStep) return true;
    for (std::size_t i = 0; i < stored.steps.size(); ++i) {
        // A step the upload does not have counts as unclaimed there; the bounds test must come
        // before the index.
        const bool known = i < uploaded.steps.size() && uploaded.steps[i].rewardClaimed;
        if (stored.steps[i].rewardClaimed && !known) return true;
    }
    return false;
}

template <class T>
void MergeItems(const std::vector<T>& stored, std::vector<T>& uploaded) {
    for (T& item : uploaded) {
        // The item is replaced whole, progress included: stored with 3 repetitions and progress 0
        // against an upload with 2 and 10 stays at 3 and 0.
        if (const T* own = FindFirst(stored, item.id); own && ClaimedSince(*own, item)) item = *own;
    }
    // Missing items go behind the uploaded ones, whose order stays as sent. The checksum covers
    // the JSON text, so order matters to it.
    for (const T& own : stored) {
        if (!FindFirst(uploaded, own.id)) uploaded.push_back(own);
    }
}

}  // namespace

const QuestRule* Rules::FindQuest(std::string_view id) const { return FindFirst(quests, id); }

const AchievementRule* Rules::FindAchievement(std::string_view id) const { return FindFirst(achievements, id); }

Rules LoadRules(const CloudFunctionContext& call) {
    const std::optional<std::string> document = call.titleData().Get("ProgressTrackerConfig");
    if (!document) return {};
    try {
        return Platform::Json::FromJson<Rules>(*document);
    } catch (const std::exception&) {
        return {};
    }
}

std::optional<Stored> Load(CloudFunctionContext& call) {
    Platform::Sql::Statement& row =
        call.db().Query("SELECT data, bundle, version FROM progress WHERE player_id = ?1", call.account().playFabId);
    if (!row.Step()) return std::nullopt;
    const std::string data = row.Text(0);
    Stored stored{{}, row.Text(1), static_cast<std::int32_t>(row.Int64(2))};
    // The columns are copied out before the reset, and parsing comes after it, so a parse error
    // cannot leave the statement in mid-row.
    row.Reset();
    try {
        stored.copy = Platform::Json::FromJson<Copy>(data);
    } catch (const std::exception&) {
        // A copy that does not read is replaced by the next upload.
        return std::nullopt;
    }
    return stored;
}

void Save(CloudFunctionContext& call, const Stored& stored) {
    call.db().Run(
        "INSERT INTO progress (player_id, data, bundle, version) VALUES (?1, ?2, ?3, ?4) ON CONFLICT (player_id) "
        "DO UPDATE SET data = excluded.data, bundle = excluded.bundle, version = excluded.version",
        call.account().playFabId, Platform::Json::ToJson(stored.copy), stored.bundle, stored.version);
}

std::string Checksum(const Copy& copy) {
    const std::string text = Platform::Json::ToJson(copy);
    return Platform::Crypto::Base64Encode(Platform::Crypto::Md5(Platform::Crypto::AsBytes(text)));
}

std::int32_t Total(const Copy& copy, const Rules& rules) {
    // Summed unsigned because signed overflow would be undefined. For example, steps with progress
    // 5 (claimed) and 2 (unclaimed) give 7 + 3, and a quest with progress 4, 2 repetitions and
    // target 10 gives 34: 44 in all.
    std::uint32_t total = 0;
    for (const AchievementState& achievement : copy.achievements) {
        for (const StepState& step : achievement.steps) {
            total += static_cast<std::uint32_t>(step.progress) + (step.rewardClaimed ? 1u : 0u) + 1u;
        }
    }
    for (const QuestState& quest : copy.quests) {
        // A quest without a rule adds nothing, so with empty rules only achievements count.
        if (const QuestRule* rule = rules.FindQuest(quest.id)) {
            total += static_cast<std::uint32_t>(quest.progress) +
                     static_cast<std::uint32_t>(quest.completedTimesAmount) *
                         static_cast<std::uint32_t>(rule->targetAmount) +
                     10u;
        }
    }
    return static_cast<std::int32_t>(total);
}

Copy Merge(const Copy& stored, Copy uploaded) {
    MergeItems(stored.quests, uploaded.quests);
    MergeItems(stored.achievements, uploaded.achievements);
    return uploaded;
}

}  // namespace TowerServer::Progress
