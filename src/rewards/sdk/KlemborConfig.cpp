/*
 * Registers the reward facade's settings class, so that its asset can be loaded.
 */
#include "rewards/sdk/KlemborConfig.h"

#include "platform/engine/Resources.h"

TOWER_ASSET_CLASS(KlemborSDK::KlemborConfig)
