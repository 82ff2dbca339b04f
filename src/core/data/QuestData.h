#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "core/data/IProgressData.h"

namespace OrvaneFramework {

struct QuestData;

struct QuestConfig : ProgressItemConfig {
    // The progress that completes the quest.
    std::int32_t targetAmount = 0;
    bool autoStart = false;
    // Quest ids.
    std::vector<std::string> questsToUnlock;
    // The quest can be completed again once its reward is claimed.
    bool repeatable = false;
    std::int32_t cooldownHours = 0;
    // Paid on a claim.
    std::int32_t reward = 0;

    // A record with this id, progress 0 and nothing claimed.
    QuestData CreateQuest() const;
};
BOOST_DESCRIBE_STRUCT(QuestConfig, (ProgressItemConfig),
                      (targetAmount, autoStart, questsToUnlock, repeatable, cooldownHours, reward))

// A quest's player state. The backend's claim answers set unlockTimestamp and completedTimesAmount; the client
// never writes them.
struct QuestData : IProgressData {
    // Unix seconds of the server clock until which a repeated quest cools down; 0 for none.
    std::int64_t unlockTimestamp = 0;
    std::string id;
    bool rewardClaimed = false;
    std::int32_t progress = 0;
    std::int32_t completedTimesAmount = 0;

    const std::string& GetId() const override { return id; }
    // (progress, targetAmount).
    ItemProgress GetProgress(const ProgressItemConfig& config) const override;
    // progress / targetAmount, unclamped; 1 for a target of 0 or less, as such a quest is complete.
    float GetProgressNormalized(const ProgressItemConfig& config) const override;
    // Claimed: Rewarded, except that a repeatable quest is re-armed (rewardClaimed cleared) and reads Active.
    // Then OnCooldown while the server clock has not passed unlockTimestamp (the moment itself included), then
    // Completed once progress reaches targetAmount, else Active. Only the cooldown test reads the server clock
    // (IServerTime::Now of the current application).
    ProgressItemStatus GetStatus(const ProgressItemConfig& config) override;
    // The configuration's reward.
    std::int32_t GetReward(const ProgressItemConfig& config) const override;
};
BOOST_DESCRIBE_STRUCT(QuestData, (), (unlockTimestamp, id, rewardClaimed, progress, completedTimesAmount))

}  // namespace OrvaneFramework
