#pragma once

// The link between the player's Facebook account and the backend account (IFacebookCloudAuthentication). The module
// does not talk to Facebook itself: the Facebook client module (IFacebookProfile, none ships with the system) gives
// the Facebook profile and its access token, and logs in when there is none yet.
//
//     Login          LoginWithFacebook with the token; the player information goes to the cloud login
//                    (ProcessExternalLogin), then OnLogin, then the device is linked to the account (not waited for)
//     LinkAccount    once logged in and connected (CheckLogin), LinkFacebookAccount; the cloud profile is linked
//     UnlinkAccount  while connected and linked, UnlinkFacebookAccount; the cloud profile is unlinked and the Facebook
//                    client logged out
//
// After a link or an unlink the cloud profile is kept again in the local store, so that a start without the backend
// knows whether the account is linked. Without the Facebook client, or without the cloud login, logins answer
// UnknownError and links are refused at once.
//
// Log lines print with the login configuration's enableDebugLog; the access token never shows. Main thread only.

#include <memory>

#include "cloud/PlayfabConfig.h"
#include "core/app/Module.h"
#include "core/app/ModuleRegistry.h"
#include "core/modules/ICloudAuthentication.h"
#include "core/modules/IFacebookCloudAuthentication.h"
#include "core/modules/IFacebookProfile.h"
#include "core/services/INetworkManager.h"

namespace OrvaneFramework {

class PlayfabFacebookManager : public Module, public virtual IFacebookCloudAuthentication {
public:
    using DependsOnModules = ModuleList<IFacebookProfile, ICloudAuthentication, INetworkManager>;
    using Configurable = PlayfabConfig;

    explicit PlayfabFacebookManager(ModuleConfigLink config = {});

    std::shared_ptr<FacebookProfile> Profile() override;
    IPromise<std::shared_ptr<FacebookProfile>> LinkAccount() override;
    IPromise<> UnlinkAccount() override;
    IPromise<CloudActionResult> Login() override;
    bool IsLinked() override;
    Platform::Event<void()>& OnLogin() override { return onLogin_; }

    // Links the device's identifier to the account: LinkAndroidDeviceID or LinkIOSDeviceID by the platform. Rejects
    // with the backend error's name, and on other platforms with NotSupportedException.
    IPromise<> LinkDevice();

protected:
    IPromise<> GetInitPromise() override;

private:
    using FacebookProfilePtr = std::shared_ptr<FacebookProfile>;

    // The backend login with the profile's token, or the Facebook login first when there is no profile.
    void LoginWithFacebook(const FacebookProfilePtr& profile, Promise<CloudActionResult> promise);
    // The link of the profile's account, once the cloud login is up; or the Facebook login first.
    void Link(const FacebookProfilePtr& profile, Promise<FacebookProfilePtr> promise);
    void SendLink(const FacebookProfilePtr& profile, Promise<FacebookProfilePtr> promise);
    // The cloud profile into the local store, now and, after a link, once the Facebook name has come.
    void StoreCloudProfile();
    void StoreCloudProfileWhenNamed(const FacebookProfilePtr& profile);

    IFacebookProfile* facebook_ = nullptr;
    ICloudAuthentication* auth_ = nullptr;
    Platform::Event<void()> onLogin_;
    // Expires with the module, so that late answers do not reach it.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

}  // namespace OrvaneFramework
