#pragma once

// The login module's configuration asset (assets/Resources/Configs/PlayfabConfig.json).

#include <string>

#include "core/app/ModuleConfig.h"
#include "platform/json/Json.h"

namespace OrvaneFramework {

struct PlayfabConfig : ModuleConfig {
    // The backend title; read through TitleId().
    std::string titleId;
    // The account web page's base address.
    std::string host = "https://tower.example.com";
    // The login id inside the editor, when not empty.
    std::string debugEditorDeviceId;
    // Runs the minimum-build gate after each successful login.
    bool validateProductionBundleId = false;
    // Logs in with the advertising identifier instead of the device identifier.
    bool useAdvertisementdIdForAuth = true;

    // The title id trimmed of white space (empty when it is nothing but white space); InvalidOperationException when
    // it is missing or empty.
    std::string TitleId() const;
};
BOOST_DESCRIBE_STRUCT(PlayfabConfig, (ModuleConfig),
                      (titleId, host, debugEditorDeviceId, validateProductionBundleId, useAdvertisementdIdForAuth))

}  // namespace OrvaneFramework
