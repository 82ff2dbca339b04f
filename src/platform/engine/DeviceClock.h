#pragma once

// The device's wall clock: the only place the system reads the date and time of the world (the engine's own
// clocks are in Time.h). The engine's clock is the system's unless EngineOptions::deviceClock names another; the
// test fixture uses a fake one that its frames move on. Local dates use DateTime's local offset (DateTime.h).

#include <cstdint>

#include "platform/base/DateTime.h"

namespace Platform {

class IDeviceClock {
public:
    virtual ~IDeviceClock() = default;
    // Milliseconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t UnixMilliseconds() const = 0;
};

class SystemDeviceClock final : public IDeviceClock {
public:
    std::int64_t UnixMilliseconds() const override;
};

class FakeDeviceClock final : public IDeviceClock {
public:
    // 2024-01-01 00:00 UTC by default.
    explicit FakeDeviceClock(std::int64_t unixMilliseconds = 1'704'067'200'000) : now_(unixMilliseconds) {}
    std::int64_t UnixMilliseconds() const override { return now_; }
    void Set(std::int64_t unixMilliseconds) { now_ = unixMilliseconds; }
    void Advance(std::int64_t milliseconds) { now_ += milliseconds; }

private:
    std::int64_t now_;
};

// The engine's device clock.
class DeviceClock {
public:
    static std::int64_t UnixMilliseconds();
    static std::int64_t UnixSeconds();
    static DateTime UtcNow();
    static DateTime Now();
};

}  // namespace Platform
