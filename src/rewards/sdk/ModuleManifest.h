#pragma once

#include <vector>

#include "core/app/ModuleFactory.h"
#include "core/app/ModuleLink.h"

namespace KlemborSDK {

// The reward application's manifest, assets/Resources/ModuleManifest.json: one module link per slot, created in
// slot order. A slot whose class is left open or not registered is no slot; its module is then absent.
//
// Adding a module: register its class (ModuleRegistry.h) and name it in its slot, with its template and
// configuration asset when it has them:
//
//     "rateUs": {"implementationType": "OrvaneFramework::RateUsManager", "interfaceType":
//                "OrvaneFramework::IRateUsManager", "behaviourLink": {"Path": "null"},
//                "configLink": {"Path": "Configs/RateUsConfig"}}
class ModuleManifest : public OrvaneFramework::BaseModuleManifest {
public:
    using Link = OrvaneFramework::ModuleLink;

    Link progress, auth, wallet, script, cloudConfig, privacy, ads, analytics, notifications, installReferrer, rateUs,
        offerWall, offerWallReceiver, adsLogger, customOfferWall, serializator, resourcesManager, local, serverTime,
        net, coroutine, windowsManager, timer;

protected:
    std::vector<OrvaneFramework::ModuleSlot> Slots() const override;
};
BOOST_DESCRIBE_STRUCT(ModuleManifest, (),
                      (progress, auth, wallet, script, cloudConfig, privacy, ads, analytics, notifications,
                       installReferrer, rateUs, offerWall, offerWallReceiver, adsLogger, customOfferWall, serializator,
                       resourcesManager, local, serverTime, net, coroutine, windowsManager, timer))

}  // namespace KlemborSDK
