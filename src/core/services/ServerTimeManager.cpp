/*
 * Serves the device clock's time, either as promises that are already resolved or through the now_
 * event. Update, Now and GetSecondsLeft refresh that event through UpdateNow, which does nothing
 * until the module is initialized, so now_ holds 0 before then.
 */
#include "core/services/ServerTimeManager.h"

#include <algorithm>

#include "core/app/ModuleRegistry.h"
#include "platform/engine/DeviceClock.h"

namespace OrvaneFramework {

TOWER_MODULE(ServerTimeManager, IServerTime)

IPromise<> ServerTimeManager::GetInitPromise() { return GetUnixNow().Then(); }

IPromise<std::int64_t> ServerTimeManager::GetUnixNow() {
    return Promise<std::int64_t>::Resolved(Platform::DeviceClock::UnixSeconds());
}

IPromise<Platform::DateTime> ServerTimeManager::GetNow() {
    return Promise<Platform::DateTime>::Resolved(Platform::DeviceClock::Now());
}

IStatefulEvent<std::int64_t>& ServerTimeManager::Now() {
    UpdateNow();
    return now_;
}

std::int64_t ServerTimeManager::GetSecondsLeft(std::int64_t timeStamp) {
    UpdateNow();
    if (now_.Value() > timeStamp) return 0;
    UpdateNow();
    // The second may have turned between the two reads.
    return std::max<std::int64_t>(0, timeStamp - now_.Value());
}

void ServerTimeManager::Update() { UpdateNow(); }

void ServerTimeManager::UpdateNow() {
    if (!Initialized()) return;
    const std::int64_t unixNow = Platform::DeviceClock::UnixSeconds();
    if (unixNow == prevNow_) return;
    // Stored before publishing, so a listener that calls Now() in turn finds this second already
    // handled and does not publish it again.
    prevNow_ = unixNow;
    now_.SetValue(unixNow);
}

}  // namespace OrvaneFramework
