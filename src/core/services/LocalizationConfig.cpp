/*
 * Declares LocalizationConfig as an asset class; its fields are in the header.
 */
#include "core/services/LocalizationConfig.h"

#include "platform/engine/Resources.h"

TOWER_ASSET_CLASS(OrvaneFramework::LocalizationConfig)
