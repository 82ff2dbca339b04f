#pragma once

// The Facebook client module: its login and the profile it holds. Main thread only.

#include <memory>

#include "core/app/IModule.h"
#include "core/data/FacebookProfile.h"
#include "platform/base/Event.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

class IFacebookProfile : public virtual IModule {
public:
    // Raised with the profile of a completed login.
    virtual Platform::Event<void(const std::shared_ptr<FacebookProfile>& profile)>& OnLogin() = 0;
    // The logged-in profile; null while logged out.
    virtual std::shared_ptr<FacebookProfile> Profile() = 0;
    // Resolves with Success, the profile and, when it failed, the error's text.
    virtual IPromise<FacebookAuthResult> Login() = 0;
    // Profile is null afterwards.
    virtual void Logout() = 0;
};

}  // namespace OrvaneFramework
