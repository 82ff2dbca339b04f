/*
 * Answers at once with a fixed referrer; the clock is read a single time per call, so click and
 * install times are exactly equal.
 */
#include "monetization/analytics/ReferrerProviderIOS.h"

#include "core/app/ModuleRegistry.h"
#include "platform/engine/DeviceClock.h"

namespace OrvaneFramework {

IPromise<InstallReferrer> ReferrerProviderIOS::GetReferrer() {
    const Platform::DateTime now = Platform::DeviceClock::UtcNow();
    return Promise<InstallReferrer>::Resolved(InstallReferrer{"organic", now, now});
}

}  // namespace OrvaneFramework

TOWER_MODULE(OrvaneFramework::ReferrerProviderIOS, OrvaneFramework::IInstallReferrerProvider)
