/*
 * Applies TOWER_ASSET_CLASS to FyberConfig, whose fields the header declares.
 */
#include "rewards/offerwall/FyberConfig.h"

#include "platform/engine/Resources.h"

TOWER_ASSET_CLASS(KlemborSDK::FyberConfig)
