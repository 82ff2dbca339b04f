#pragma once

// The player's quest and achievement progress as the server keeps it: one copy per player, the record that the
// client uploads, with the claims applied to it. Its checksum and total are computed as the client computes them,
// so that equal progress gives equal checksums on both sides. The rules (targets, rewards, cooldowns) come from
// the title-data document "ProgressTrackerConfig", the same document the client reads.
//
// Only claims change what is paid for: whether a reward was claimed, how often a quest was repeated and until
// when it cools down. An upload that does not know of a claim yet leaves that item as the claim left it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "server/CloudFunctions.h"

namespace TowerServer::Progress {

// The records share their field names and order with the client's, which the checksum depends on.
struct QuestState {
    std::int64_t unlockTimestamp = 0;
    std::string id;
    bool rewardClaimed = false;
    std::int32_t progress = 0;
    std::int32_t completedTimesAmount = 0;
};
BOOST_DESCRIBE_STRUCT(QuestState, (), (unlockTimestamp, id, rewardClaimed, progress, completedTimesAmount))

struct StepState {
    bool rewardClaimed = false;
    std::int32_t progress = 0;
};
BOOST_DESCRIBE_STRUCT(StepState, (), (rewardClaimed, progress))

struct AchievementState {
    std::vector<StepState> steps;
    std::int32_t currentStep = 0;
    std::string id;
};
BOOST_DESCRIBE_STRUCT(AchievementState, (), (steps, currentStep, id))

struct Copy {
    std::vector<AchievementState> achievements;
    std::vector<QuestState> quests;
};
BOOST_DESCRIBE_STRUCT(Copy, (), (achievements, quests))

// What the configuration document holds that the server needs.
struct QuestRule {
    std::string id;
    std::int32_t targetAmount = 0;
    bool repeatable = false;
    std::int32_t cooldownHours = 0;
    std::int32_t reward = 0;
};
BOOST_DESCRIBE_STRUCT(QuestRule, (), (id, targetAmount, repeatable, cooldownHours, reward))

struct StepRule {
    std::int32_t reward = 0;
    std::int32_t startAmount = 0;
    std::int32_t targetAmount = 0;
};
BOOST_DESCRIBE_STRUCT(StepRule, (), (reward, startAmount, targetAmount))

struct AchievementRule {
    std::string id;
    std::vector<StepRule> steps;
};
BOOST_DESCRIBE_STRUCT(AchievementRule, (), (id, steps))

struct Rules {
    std::vector<AchievementRule> achievements;
    std::vector<QuestRule> quests;

    // The first rule of the id, as the client keeps the first of duplicates.
    const QuestRule* FindQuest(std::string_view id) const;
    const AchievementRule* FindAchievement(std::string_view id) const;
};
BOOST_DESCRIBE_STRUCT(Rules, (), (achievements, quests))

// The stored copy with the client's bundle and build number.
struct Stored {
    Copy copy;
    std::string bundle;
    std::int32_t version = 0;
};

// The rules of the title data; none without a document that reads.
Rules LoadRules(const CloudFunctionContext& call);
// The calling player's copy; none before the first upload or claim.
std::optional<Stored> Load(CloudFunctionContext& call);
void Save(CloudFunctionContext& call, const Stored& stored);

// The MD5 of the copy's compact JSON text in standard Base64, as the client's checksum.
std::string Checksum(const Copy& copy);
// The client's total: per achievement step progress + 1 (+ 1 claimed), per configured quest progress +
// repetitions * target + 10, as a 32-bit sum that wraps around.
std::int32_t Total(const Copy& copy, const Rules& rules);

// The uploaded record over the stored one: every item takes the upload's state unless the stored item was
// claimed in a way the upload does not show (it keeps the stored state then); stored items the upload lacks stay.
Copy Merge(const Copy& stored, Copy uploaded);

}  // namespace TowerServer::Progress
