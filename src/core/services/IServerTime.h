#pragma once

// The current time as unix seconds (whole seconds since 1970-01-01 00:00 UTC), from the device clock:
//
//     auto& now = app.ServerTime()->Now();
//     Show(now.Value());
//     now.AddOnValueChanged([this](const std::int64_t& second) { Show(second); });   // once per new second
//     std::int64_t left = app.ServerTime()->GetSecondsLeft(endsAt);                  // never below 0
//
// Main thread only.

#include <cstdint>
#include <string_view>

#include "core/app/IModule.h"
#include "platform/base/DateTime.h"
#include "promises/Promise.h"
#include "promises/StatefulEvent.h"

namespace OrvaneFramework {

class IServerTime : public virtual IModule {
public:
    static constexpr std::string_view ModuleGroup = "Core Modules";

    // Already resolved with the current unix time.
    virtual IPromise<std::int64_t> GetUnixNow() = 0;
    // The current unix second, brought up to date by every read and once per frame; 0 until the module has
    // started. Its subscribers hear each new second.
    virtual IStatefulEvent<std::int64_t>& Now() = 0;
    // Already resolved with the device's local date and time.
    virtual IPromise<Platform::DateTime> GetNow() = 0;
    // Seconds from now until the unix time, 0 for a time that has passed.
    virtual std::int64_t GetSecondsLeft(std::int64_t timeStamp) = 0;
};

}  // namespace OrvaneFramework
