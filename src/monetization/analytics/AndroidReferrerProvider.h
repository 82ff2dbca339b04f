#pragma once

// The install referrer from the device's install-referrer service (platform/device/InstallReferrer.h). Each
// GetReferrer asks the service once and settles with its next answer, on the main thread: the referrer with its
// click and install times, or a rejection with the service's error text ("Empty referrer" when it reports neither
// an error nor a referrer). Inside the editor it answers "editor" at once.

#include "core/app/Module.h"
#include "core/modules/IInstallReferrerProvider.h"

namespace OrvaneFramework {

class AndroidReferrerProvider : public Module, public virtual IInstallReferrerProvider {
public:
    IPromise<InstallReferrer> GetReferrer() override;
};

}  // namespace OrvaneFramework
