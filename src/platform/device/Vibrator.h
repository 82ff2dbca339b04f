#pragma once

// The device's vibrator, with the phone's rules: a one-shot vibration of a positive number of milliseconds, or a
// pattern of durations (off, on, off, on... in milliseconds, none negative) played once (repeat -1) or repeated
// from the index `repeat` on until cancelled. A call outside those rules is an ArgumentException (a duration), or an
// IndexOutOfRangeException (a repeat index outside -1 .. size - 1), as on the phone. A new vibration replaces the
// one under way.
//
// The desktop has no motor: its vibrator writes each vibration and cancellation to the log.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace Platform::Device {

class IVibrator {
public:
    virtual ~IVibrator() = default;
    virtual void Vibrate(std::int64_t milliseconds) = 0;
    virtual void Vibrate(std::span<const std::int64_t> pattern, int repeat) = 0;
    virtual void Cancel() = 0;
};

class DesktopVibrator final : public IVibrator {
public:
    // Receives every line the vibrator writes; empty: the engine log.
    explicit DesktopVibrator(std::function<void(std::string_view)> log = {});

    void Vibrate(std::int64_t milliseconds) override;
    void Vibrate(std::span<const std::int64_t> pattern, int repeat) override;
    void Cancel() override;

private:
    std::function<void(std::string_view)> log_;
};

// The process's vibrator.
class Vibrator {
public:
    // The one installed last, else a desktop one, made on first use.
    static IVibrator& Service();
    // Null goes back to the default one.
    static void SetService(std::shared_ptr<IVibrator> service);
};

}  // namespace Platform::Device
