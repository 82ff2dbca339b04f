#pragma once

// The address of an app's page in the Android app store: https://<store host>/store/apps/details?id=<package id>,
// the package id URL-encoded as a query value (a well-formed id is unchanged). The host is a setting, the asset
// assets/Resources/Configs/StoreSettings.json:
//
//     {"$type": "StoreSettings", "storeHost": "store.example.com"}

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Assets.h"
#include "platform/json/Json.h"

namespace OrvaneFramework {

struct StoreSettings : Platform::ScriptableObject {
    static constexpr std::string_view Path = "Configs/StoreSettings";

    // The store's web host, without scheme or path.
    std::string storeHost;
};
BOOST_DESCRIBE_STRUCT(StoreSettings, (), (storeHost))

namespace StorePage {

// The page of the package; nothing, with an error line, when the settings name no host.
std::optional<std::string> Address(std::string_view packageId);

}  // namespace StorePage

}  // namespace OrvaneFramework
