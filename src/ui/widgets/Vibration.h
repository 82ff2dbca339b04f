#pragma once

// Vibrations of the device, for haptic feedback. Failures of the vibrator are swallowed: feedback is never worth
// an error.

#include <cstdint>
#include <span>

#include "platform/device/Vibrator.h"

namespace OrvaneFramework {

class Vibration {
public:
    // The device's vibrator service.
    static Platform::Device::IVibrator& Vibrator() { return Platform::Device::Vibrator::Service(); }

    static void Vibrate(std::int64_t milliseconds);
    // Durations off, on, off... in milliseconds; `repeat` is the index to repeat from, or -1 for once.
    static void Vibrate(std::span<const std::int64_t> pattern, int repeat);
};

}  // namespace OrvaneFramework
