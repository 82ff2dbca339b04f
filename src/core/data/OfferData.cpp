/*
 * Registers OfferWallConfig with the platform as an asset class.
 */
#include "core/data/OfferData.h"

#include "platform/engine/Resources.h"

TOWER_ASSET_CLASS(OrvaneFramework::OfferWallConfig)
