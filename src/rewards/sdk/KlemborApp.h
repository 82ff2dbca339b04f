/*
 * Gives the reward layer typed access to its modules through a single application class. A getter
 * hands one of the private pointers to the base's GetCachedModule, which finds the module for that
 * interface and leaves it in the pointer for later calls. The class adds no boot steps of its own;
 * KlemborAppBoot ties the framework's boot object to this application type. The pointers are bare
 * and nothing here deletes them, so the class is a user of the modules and not their owner.
 */
#pragma once

#include "core/app/App.h"
#include "core/app/AppBoot.h"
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

namespace KlemborSDK {

// The reward layer's application: the core getters of its base and a cached getter for each module the reward
// facade reaches. A getter whose interface has no created module writes the base's error line and gives null.
class KlemborApp : public OrvaneFramework::App<KlemborApp> {
public:
    // The call passes nothing but the field, so the field's declared type is what selects the
    // interface. Getter and field have to agree on that type, while their names need not match, as
    // with RateUs() and rateUsManager or Privacy() and privacyPolicy. A further module needs a
    // getter here and a field of its own below.
    OrvaneFramework::IProgressTracker* Progress() { return GetCachedModule(progressTracker); }
    OrvaneFramework::ICloudAuthentication* Auth() { return GetCachedModule(auth); }
    OrvaneFramework::IWalletManager* Wallet() { return GetCachedModule(wallet); }
    OrvaneFramework::ICloudScriptManager* Script() { return GetCachedModule(script); }
    OrvaneFramework::ICloudConfigManager* CloudConfig() { return GetCachedModule(cloudConfig); }
    OrvaneFramework::IPrivacyPolicyProvider* Privacy() { return GetCachedModule(privacyPolicy); }
    OrvaneFramework::IAdsManager* Ads() { return GetCachedModule(ads); }
    OrvaneFramework::IAnalyticsManager* Analytics() { return GetCachedModule(analytics); }
    OrvaneFramework::INotificationsManager* Notifications() { return GetCachedModule(notifications); }
    OrvaneFramework::IInstallReferrerProvider* InstallReferrer() { return GetCachedModule(installReferrer); }
    OrvaneFramework::IRateUsManager* RateUs() { return GetCachedModule(rateUsManager); }
    OrvaneFramework::IOfferWall* OfferWall() { return GetCachedModule(offerWall); }
    OrvaneFramework::IOfferWallReceiver* OfferWallReceiver() { return GetCachedModule(offerWallReceiver); }
    OrvaneFramework::IAdsLogger* AdsLogger() { return GetCachedModule(adsLogger); }
    OrvaneFramework::ICustomOfferWall* CustomOfferWall() { return GetCachedModule(customOfferWall); }

private:
    // Null stands for "not found yet", so the initialisers matter: without them an indeterminate
    // pointer would pass for a module that was already looked up.
    OrvaneFramework::IProgressTracker* progressTracker = nullptr;
    OrvaneFramework::ICloudAuthentication* auth = nullptr;
    OrvaneFramework::IWalletManager* wallet = nullptr;
    OrvaneFramework::ICloudScriptManager* script = nullptr;
    OrvaneFramework::ICloudConfigManager* cloudConfig = nullptr;
    OrvaneFramework::IPrivacyPolicyProvider* privacyPolicy = nullptr;
    OrvaneFramework::IAdsManager* ads = nullptr;
    OrvaneFramework::IAnalyticsManager* analytics = nullptr;
    OrvaneFramework::INotificationsManager* notifications = nullptr;
    OrvaneFramework::IInstallReferrerProvider* installReferrer = nullptr;
    OrvaneFramework::IRateUsManager* rateUsManager = nullptr;
    OrvaneFramework::IOfferWall* offerWall = nullptr;
    OrvaneFramework::IOfferWallReceiver* offerWallReceiver = nullptr;
    OrvaneFramework::IAdsLogger* adsLogger = nullptr;
    OrvaneFramework::ICustomOfferWall* customOfferWall = nullptr;
};

// The reward layer's boot object; BootUp<KlemborAppBoot>() names its scene object "KlemborAppBoot".
class KlemborAppBoot : public OrvaneFramework::AppBoot<KlemborApp> {};

}  // namespace KlemborSDK
