/*
 * Registers both leaderboard configuration classes as assets created by name.
 */
#include "cloud/LeaderboardsConfig.h"

#include "platform/engine/Resources.h"

TOWER_ASSET_CLASS(OrvaneFramework::LeaderboardsConfig)
TOWER_ASSET_CLASS(OrvaneFramework::PlayfabLeaderboardConfig)
