#pragma once

#include "core/app/Link.h"
#include "platform/engine/Assets.h"
#include "platform/json/Json.h"

namespace OrvaneFramework {

// The base of every module configuration asset. A configurable module declares its configuration class and
// reads its asset with GetModuleConfig<T>():
//
//     struct RateUsConfig : ModuleConfig {
//         int minLaunches = 3;
//     };
//     BOOST_DESCRIBE_STRUCT(RateUsConfig, (ModuleConfig), (minLaunches))
//     // in RateUsConfig.cpp:  TOWER_ASSET_CLASS(OrvaneFramework::RateUsConfig)
//
// and its asset, assets/Resources/Configs/RateUsConfig.json, names the class:
//
//     {"$type": "RateUsConfig", "enableDebugLog": false, "minLaunches": 3}
//
// A module's manifest slot hands it the asset through its "configLink": {"Path": "Configs/RateUsConfig"}.
struct ModuleConfig : Platform::ScriptableObject {
    // Turns on the module's Log, LogWarning and LogError lines.
    bool enableDebugLog = false;
};
BOOST_DESCRIBE_STRUCT(ModuleConfig, (), (enableDebugLog))

// A link to a module's configuration asset.
class ModuleConfigLink : public LinkTo<ModuleConfig> {
public:
    using LinkTo::LinkTo;
};

}  // namespace OrvaneFramework
