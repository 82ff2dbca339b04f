/*
 * Registers the progress tracker's configuration record as an asset class.
 */
#include "rewards/progress/ProgressTrackerConfig.h"

#include "platform/engine/Resources.h"

TOWER_ASSET_CLASS(KlemborSDK::ProgressTrackerConfig)
