/*
 * Passes each request on to the device's vibrator service inside a catch-all, which also covers
 * looking that service up.
 */
#include "ui/widgets/Vibration.h"

namespace OrvaneFramework {

void Vibration::Vibrate(std::int64_t milliseconds) {
    try {
        Vibrator().Vibrate(milliseconds);
    } catch (...) {
    }
}

void Vibration::Vibrate(std::span<const std::int64_t> pattern, int repeat) {
    try {
        Vibrator().Vibrate(pattern, repeat);
    } catch (...) {
    }
}

}  // namespace OrvaneFramework
