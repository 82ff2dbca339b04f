#pragma once

// Where the installation came from, as the platform's install-referrer service reports it.

#include <string>

#include "core/app/IModule.h"
#include "platform/base/DateTime.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

struct InstallReferrer {
    std::string referrer;
    Platform::DateTime referrerClickTime;
    Platform::DateTime installTime;
};

class IInstallReferrerProvider : public virtual IModule {
public:
    // Rejects with the service's error, or "Empty referrer" when it reports none. May settle on the service's thread.
    virtual IPromise<InstallReferrer> GetReferrer() = 0;
};

}  // namespace OrvaneFramework
