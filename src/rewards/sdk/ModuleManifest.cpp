/*
 * Turns the manifest's named links into the list of slots from which the application's modules are
 * created. Slots() pairs a slot name and a link with the interface the module must serve, and the
 * Slot helper builds one such entry. The entries point back into the manifest and copy no link, so
 * the manifest has to stay alive and in place while they are used.
 */
#include "rewards/sdk/ModuleManifest.h"

#include "core/app/ModuleRegistry.h"
#include "core/modules/IAdsLogger.h"
#include "core/modules/IAdsManager.h"
#include "core/modules/IAnalyticsManager.h"
#include "core/modules/ICloudAuthentication.h"
#include "core/modules/ICloudConfigManager.h"
#include "core/modules/ICloudScriptManager.h"
#include "core/modules/ICustomOfferWall.h"
#include "core/modules/IInstallReferrerProvider.h"
#include "core/modules/INotificationsManager.h"
#include "core/modules/IOfferWall.h"
#include "core/modules/IOfferWallReceiver.h"
#include "core/modules/IPrivacyPolicyProvider.h"
#include "core/modules/IProgressTracker.h"
#include "core/modules/IRateUsManager.h"
#include "core/modules/IWalletManager.h"
#include "core/services/ICoroutineManager.h"
#include "core/services/ILocalizationManager.h"
#include "core/services/INetworkManager.h"
#include "core/services/IResourcesManager.h"
#include "core/services/ISerializator.h"
#include "core/services/IServerTime.h"
#include "core/services/ITimer.h"
#include "core/services/IWindowsManager.h"
#include "platform/engine/Resources.h"

TOWER_ASSET_CLASS(KlemborSDK::ModuleManifest)

namespace KlemborSDK {

using namespace OrvaneFramework;

namespace {
template <class I>
ModuleSlot Slot(std::string_view name, const ModuleLink& link) {
    return {name, &link, &ModuleRegistry::Interface<I>()};
}
}  // namespace

std::vector<ModuleSlot> ModuleManifest::Slots() const {
    // The order of these lines is the order of creation, so moving a line changes which modules
    // exist when another is created. A new link needs its member and its description in the header
    // as well as a line here; without the line it is read but never becomes a slot.
    return {
        Slot<IProgressTracker>("progress", progress),
        Slot<ICloudAuthentication>("auth", auth),
        Slot<IWalletManager>("wallet", wallet),
        Slot<ICloudScriptManager>("script", script),
        Slot<ICloudConfigManager>("cloudConfig", cloudConfig),
        Slot<IPrivacyPolicyProvider>("privacy", privacy),
        Slot<IAdsManager>("ads", ads),
        Slot<IAnalyticsManager>("analytics", analytics),
        Slot<INotificationsManager>("notifications", notifications),
        Slot<IInstallReferrerProvider>("installReferrer", installReferrer),
        Slot<IRateUsManager>("rateUs", rateUs),
        Slot<IOfferWall>("offerWall", offerWall),
        Slot<IOfferWallReceiver>("offerWallReceiver", offerWallReceiver),
        Slot<IAdsLogger>("adsLogger", adsLogger),
        Slot<ICustomOfferWall>("customOfferWall", customOfferWall),
        Slot<ISerializator>("serializator", serializator),
        Slot<IResourcesManager>("resourcesManager", resourcesManager),
        Slot<ILocalizationManager>("local", local),
        Slot<IServerTime>("serverTime", serverTime),
        Slot<INetworkManager>("net", net),
        Slot<ICoroutineManager>("coroutine", coroutine),
        Slot<IWindowsManager>("windowsManager", windowsManager),
        Slot<ITimer>("timer", timer),
    };
}

}  // namespace KlemborSDK
