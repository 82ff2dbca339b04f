#pragma once

// The progress tracker's configuration: every quest and achievement the game knows, the quest reminder's texts and
// the cadence of the cloud sync. The asset is assets/Resources/Configs/ProgressTrackerConfig.json; the backend's
// title data holds the same record under "ProgressTrackerConfig", which overwrites the tracker's copy of it.

#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "core/app/ModuleConfig.h"
#include "core/data/AchievementData.h"
#include "core/data/QuestData.h"

namespace KlemborSDK {

struct ProgressTrackerConfig : OrvaneFramework::ModuleConfig {
    std::vector<OrvaneFramework::AchievementConfig> achievements;
    std::vector<OrvaneFramework::QuestConfig> quests;
    // Localization keys of the quest reminder's title and text.
    std::string questNotificationMessageKey = "daily_quest_notification_msg";
    std::string questNotificationDescKey = "daily_quest_notification_desc";
    // Seconds: a quest's reminder is scheduled only for a cooldown that ends later than this.
    std::int32_t minDelayToShowQuestNotification = 300;
    // Seconds of real time between the automatic syncs; 0 or less stops them.
    std::int32_t configSyncFrequencySeconds = 300;
    // Off: the build counts as live without asking the backend.
    bool checkLiveVersion = true;
};
BOOST_DESCRIBE_STRUCT(ProgressTrackerConfig, (OrvaneFramework::ModuleConfig),
                      (achievements, quests, questNotificationMessageKey, questNotificationDescKey,
                       minDelayToShowQuestNotification, configSyncFrequencySeconds, checkLiveVersion))

}  // namespace KlemborSDK
