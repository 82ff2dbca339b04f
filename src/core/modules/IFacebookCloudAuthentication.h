#pragma once

// The link between the player's Facebook account and the backend account, and the login with Facebook. Main
// thread only; the backend's answers settle on the backend client's thread.

#include <memory>

#include "core/app/IModule.h"
#include "core/data/FacebookProfile.h"
#include "core/modules/CloudActionResult.h"
#include "platform/base/Event.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

class IFacebookCloudAuthentication : public virtual IModule {
public:
    // The Facebook profile of the held cloud profile; null when there is none.
    virtual std::shared_ptr<FacebookProfile> Profile() = 0;
    // Logs in to Facebook and to the backend when needed, then links the accounts; resolves with the Facebook
    // profile. Rejects with NotImplementedException "IFacebookProfile Module not found" without a Facebook module,
    // with an error when the Facebook login fails, with the name of the CloudActionResult when the cloud login
    // fails, and with the backend's message when the linking fails.
    virtual IPromise<std::shared_ptr<FacebookProfile>> LinkAccount() = 0;
    // Resolves once the backend has unlinked the account. Rejects without a request with "IFacebookProfile Module not
    // found", "Cannot unlink facebook account! Not connected!" or "Facebook account not linked!", after one with the
    // backend's message.
    virtual IPromise<> UnlinkAccount() = 0;
    // Logs in to the backend with the Facebook access token: UnknownError at once without a Facebook module or when
    // the Facebook login fails, AccountNotFound for a backend error, otherwise as the device login.
    virtual IPromise<CloudActionResult> Login() = 0;
    // True when the cloud login holds a profile that is linked to a Facebook account.
    virtual bool IsLinked() = 0;
    // Raised after a successful backend login with Facebook, after the cloud login's own OnLogin.
    virtual Platform::Event<void()>& OnLogin() = 0;
};

}  // namespace OrvaneFramework
