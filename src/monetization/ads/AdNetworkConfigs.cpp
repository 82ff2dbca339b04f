/*
 * Registers both settings types as asset classes, without further logic.
 */
#include "monetization/ads/AdNetworkConfigs.h"

#include "platform/engine/Resources.h"

TOWER_ASSET_CLASS(OrvaneFramework::AppLovinMaxConfig)
TOWER_ASSET_CLASS(OrvaneFramework::IronSourceConfig)
