/*
 * Builds the link to a package's store page from the host in the StoreSettings asset.
 */
#include "ui/stock/StorePage.h"

#include "platform/crypto/Encoding.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"

TOWER_ASSET_CLASS(OrvaneFramework::StoreSettings)

namespace OrvaneFramework::StorePage {

std::optional<std::string> Address(std::string_view packageId) {
    const auto* settings = Platform::Resources::Load<StoreSettings>(StoreSettings::Path);
    // A missing asset and an empty host end the same way, with no address, so callers have one
    // case to check.
    if (!settings || settings->storeHost.empty()) {
        Platform::Debug::LogError("The store's web host is not set. Should be in Resources/" +
                                  std::string(StoreSettings::Path));
        return std::nullopt;
    }
    // The encoding keeps a stray character from ending the id early: a&b becomes a%26b.
    return "https://" + settings->storeHost + "/store/apps/details?id=" + Platform::Crypto::UrlEncode(packageId);
}

}  // namespace OrvaneFramework::StorePage
