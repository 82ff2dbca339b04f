/*
 * Gives the title id from the configuration asset: an empty one throws, any other is trimmed, so "
 * AB12 " comes back as "AB12".
 */
#include "cloud/PlayfabConfig.h"

#include "platform/base/Exception.h"
#include "platform/base/Text.h"
#include "platform/engine/Resources.h"

TOWER_ASSET_CLASS(OrvaneFramework::PlayfabConfig)

namespace OrvaneFramework {

std::string PlayfabConfig::TitleId() const {
    if (titleId.empty()) {
        throw Platform::InvalidOperationException(
            "No Title Id specified. Please, put valid Title Id in Klembor/Playfab/Settings");
    }
    return Platform::Trim(titleId);
}

}  // namespace OrvaneFramework
