// "ClaimQuestReward" {data, version, bundle} -> {code, quest, wallet} and "ClaimAchievementReward"
// {data, version, bundle} -> {code, achievement, wallet}: 200 with the item's new record and the wallet when the
// sent record has reached its target and the player's copy has the reward neither claimed nor cooling down;
// otherwise 400 with the reason in `error`, and nothing changes. Claims are judged on the copy, in the transaction
// that pays them, so a record sent again after a lost answer is not paid twice.

#include <algorithm>
#include <limits>

#include "platform/json/Json.h"
#include "server/CloudFunctions.h"
#include "server/Credits.h"
#include "server/Progress.h"

namespace TowerServer {

namespace {

using namespace Progress;

struct ClaimQuestRequest {
    QuestState data;
    std::int32_t version = 0;
    std::string bundle;
};
BOOST_DESCRIBE_STRUCT(ClaimQuestRequest, (), (data, version, bundle))

struct ClaimAchievementRequest {
    AchievementState data;
    std::int32_t version = 0;
    std::string bundle;
};
BOOST_DESCRIBE_STRUCT(ClaimAchievementRequest, (), (data, version, bundle))

boost::json::value Refused(std::string_view reason) { return {{"code", 400}, {"error", reason}}; }

// The player's item of the sent record's id; the sent record becomes it when the copy has none yet.
template <class T>
T& OwnItem(std::vector<T>& items, const T& sent) {
    const auto it = std::find_if(items.begin(), items.end(), [&](const T& item) { return item.id == sent.id; });
    if (it != items.end()) return *it;
    return items.emplace_back(sent);
}

template <class Request>
Stored StoredFor(CloudFunctionContext& call, const Request& request) {
    Stored stored = Load(call).value_or(Stored{});
    stored.bundle = request.bundle;
    stored.version = request.version;
    return stored;
}

boost::json::value ClaimQuestReward(const boost::json::value& args, CloudFunctionContext& call) {
    const auto request = Platform::Json::FromValue<ClaimQuestRequest>(args);
    const Rules rules = LoadRules(call);
    const QuestRule* rule = rules.FindQuest(request.data.id);
    if (!rule) return Refused("Unknown quest");
    if (request.data.progress < rule->targetAmount) return Refused("Quest not completed");

    Stored stored = StoredFor(call, request);
    QuestState& own = OwnItem(stored.copy.quests, request.data);
    if (own.rewardClaimed && !rule->repeatable) return Refused("Reward already claimed");
    if (own.completedTimesAmount != request.data.completedTimesAmount) return Refused("Reward already claimed");
    if (own.unlockTimestamp != 0 && own.unlockTimestamp >= call.Now()) return Refused("Quest on cooldown");

    QuestState claimed = own;
    if (rule->repeatable) {
        claimed.progress = 0;
        claimed.rewardClaimed = false;
        claimed.completedTimesAmount = own.completedTimesAmount == std::numeric_limits<std::int32_t>::max()
                                           ? own.completedTimesAmount
                                           : own.completedTimesAmount + 1;
        claimed.unlockTimestamp = rule->cooldownHours > 0 ? call.Now() + std::int64_t{rule->cooldownHours} * 3600 : 0;
    } else {
        claimed.progress = rule->targetAmount;
        claimed.rewardClaimed = true;
    }
    own = claimed;
    Save(call, stored);
    Credits::Add(call, std::max(rule->reward, 0));
    return {{"code", 200}, {"quest", Platform::Json::ToValue(claimed)}, {"wallet", Credits::Wallet(call)}};
}

boost::json::value ClaimAchievementReward(const boost::json::value& args, CloudFunctionContext& call) {
    const auto request = Platform::Json::FromValue<ClaimAchievementRequest>(args);
    const Rules rules = LoadRules(call);
    const AchievementRule* rule = rules.FindAchievement(request.data.id);
    if (!rule) return Refused("Unknown achievement");
    const std::int32_t step = request.data.currentStep;
    const auto index = static_cast<std::size_t>(step);
    if (step < 0 || index >= rule->steps.size()) return Refused("No step to claim");
    if (index >= request.data.steps.size() || request.data.steps[index].progress < rule->steps[index].targetAmount) {
        return Refused("Step not completed");
    }

    Stored stored = StoredFor(call, request);
    AchievementState& own = OwnItem(stored.copy.achievements, request.data);
    if (index < own.steps.size() && own.steps[index].rewardClaimed) return Refused("Reward already claimed");

    // The progress is the player's; which steps are claimed is the copy's.
    AchievementState claimed = request.data;
    for (std::size_t i = 0; i < claimed.steps.size(); ++i) {
        claimed.steps[i].rewardClaimed = i < own.steps.size() && own.steps[i].rewardClaimed;
    }
    claimed.steps[index] = {true, rule->steps[index].targetAmount};
    claimed.currentStep = step + 1;
    if (index + 1 < rule->steps.size() && claimed.steps.size() <= index + 1) {
        claimed.steps.push_back({false, rule->steps[index + 1].startAmount});
    }
    own = claimed;
    Save(call, stored);
    Credits::Add(call, std::max(rule->steps[index].reward, 0));
    return {{"code", 200}, {"achievement", Platform::Json::ToValue(claimed)}, {"wallet", Credits::Wallet(call)}};
}

}  // namespace

TOWER_CLOUD_FUNCTION("ClaimQuestReward", ClaimQuestReward)
TOWER_CLOUD_FUNCTION("ClaimAchievementReward", ClaimAchievementReward)

}  // namespace TowerServer
