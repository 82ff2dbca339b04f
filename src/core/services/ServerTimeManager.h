#pragma once

#include <cstdint>

#include "core/app/Module.h"
#include "core/services/IServerTime.h"
#include "promises/StatefulEvent.h"

namespace OrvaneFramework {

// The device clock as the current unix second: published once per frame and on every read, once the module has
// started, and only when the second has changed.
class ServerTimeManager : public BehaviourModule, public virtual IServerTime {
public:
    static constexpr bool DefaultModule = true;
    static constexpr bool DisallowCustomModuleBehaviours = true;

    ServerTimeManager() = default;
    // A copy starts with its own clock at 0.
    ServerTimeManager(const ServerTimeManager& other) : BehaviourModule(other) {}

    IPromise<std::int64_t> GetUnixNow() override;
    IStatefulEvent<std::int64_t>& Now() override;
    IPromise<Platform::DateTime> GetNow() override;
    std::int64_t GetSecondsLeft(std::int64_t timeStamp) override;

protected:
    IPromise<> GetInitPromise() override;
    void Update() override;

private:
    void UpdateNow();

    std::int64_t prevNow_ = 0;
    StatefulEvent<std::int64_t> now_{0};
};

}  // namespace OrvaneFramework
