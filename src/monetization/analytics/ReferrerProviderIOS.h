#pragma once

// The install referrer of an iOS build, which has no referrer service: always organic, installed and clicked now.

#include "core/app/Module.h"
#include "core/modules/IInstallReferrerProvider.h"

namespace OrvaneFramework {

class ReferrerProviderIOS : public Module, public virtual IInstallReferrerProvider {
public:
    IPromise<InstallReferrer> GetReferrer() override;
};

}  // namespace OrvaneFramework
