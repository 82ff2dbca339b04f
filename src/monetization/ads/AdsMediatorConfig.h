#pragma once

#include <vector>

#include "core/app/ModuleConfig.h"
#include "core/app/ModuleLink.h"
#include "platform/json/Json.h"

namespace OrvaneFramework {

// The advert managers the mediator creates, in the order it asks them; each link names an IAdsManager class.
//
//     {"$type": "AdsMediatorConfig", "adManagers": [{"implementationType": "OrvaneFramework::AdmobAdsManager",
//         "interfaceType": "OrvaneFramework::IAdsManager", ..., "configLink": {"Path": "Configs/AdmobConfig"}}]}
struct AdsMediatorConfig : ModuleConfig {
    std::vector<ModuleLink> adManagers;
};
BOOST_DESCRIBE_STRUCT(AdsMediatorConfig, (ModuleConfig), (adManagers))

}  // namespace OrvaneFramework
