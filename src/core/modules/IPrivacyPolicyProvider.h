#pragma once

// The player's consent to the privacy policy and the terms of service, asked before the first contact with the
// backend and remembered once given. Main thread only.

#include "core/app/IModule.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

class IPrivacyPolicyProvider : public virtual IModule {
public:
    // True once the player has accepted on this device.
    virtual bool IsInCompliance() const = 0;
    // True once consent is given, was given before or is not asked for; false when the player denies it. Pending
    // while the consent window is up; every call meanwhile gets that window's answer.
    virtual IPromise<bool> Comply() = 0;
};

}  // namespace OrvaneFramework
