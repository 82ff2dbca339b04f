#pragma once

// The leaderboards module's configuration asset, and one asset per board:
//
//     {"$type": "LeaderboardsConfig", "leaderboards": [{"Path": "Configs/Leaderboards/BestScore"}],
//      "scoresHandler": {"Path": "Configs/Leaderboards/GameScores"}}
//     {"$type": "PlayfabLeaderboardConfig", "id": "best_score", "titleKey": "#best_score",
//      "valueIcon": {"Path": "Icons/Star"}, "maxResultsCount": 100, "scorePostFrequency": 60}

#include <cstdint>
#include <string>
#include <vector>

#include "cloud/ScoresHandler.h"
#include "core/app/Link.h"
#include "core/app/ModuleConfig.h"
#include "platform/engine/Assets.h"
#include "platform/json/Json.h"

namespace OrvaneFramework {

struct PlayfabLeaderboardConfig : Platform::ScriptableObject {
    // Shown beside every row's value.
    SpriteLink valueIcon;
    // The localization key of the board's title.
    std::string titleKey;
    // The board's id, which is the name of the backend's player statistic that holds the scores.
    std::string id;
    // The rows asked for; at most 100 are.
    std::int32_t maxResultsCount = 100;
    // The least time between two paced posts, in seconds of the game clock.
    std::int32_t scorePostFrequency = 60;
};
BOOST_DESCRIBE_STRUCT(PlayfabLeaderboardConfig, (), (valueIcon, titleKey, id, maxResultsCount, scorePostFrequency))

class PlayfabLeaderboardConfigLink : public LinkTo<PlayfabLeaderboardConfig> {
public:
    using LinkTo::LinkTo;
};

struct LeaderboardsConfig : ModuleConfig {
    // The boards, in the order they are shown.
    std::vector<PlayfabLeaderboardConfigLink> leaderboards;
    // None: the boards have no score, and nothing is posted.
    ScoresHandlerLink scoresHandler;
};
BOOST_DESCRIBE_STRUCT(LeaderboardsConfig, (ModuleConfig), (leaderboards, scoresHandler))

}  // namespace OrvaneFramework
