/*
 * Carries out vibration requests by writing each accepted one as a line of text. Both Vibrate
 * forms check their arguments and throw before they write, so a refused call leaves no line. The
 * output goes through one log function, which falls back to the engine's debug log.
 */
#include "platform/device/Vibrator.h"

#include <string>
#include <utility>

#include "platform/base/Exception.h"
#include "platform/engine/Debug.h"

namespace Platform::Device {

namespace {
std::shared_ptr<IVibrator>& Current() {
    static std::shared_ptr<IVibrator> service;
    return service;
}
}  // namespace

DesktopVibrator::DesktopVibrator(std::function<void(std::string_view)> log) : log_(std::move(log)) {
    if (!log_) log_ = [](std::string_view line) { Debug::Log(line); };
}

void DesktopVibrator::Vibrate(std::int64_t milliseconds) {
    if (milliseconds <= 0) {
        throw ArgumentException("A vibration lasts a positive number of milliseconds, not " +
                                std::to_string(milliseconds));
    }
    log_("Vibrate " + std::to_string(milliseconds) + " ms");
}

void DesktopVibrator::Vibrate(std::span<const std::int64_t> pattern, int repeat) {
    // A pattern of 4 durations takes -1 to 3, an empty one only -1. The size is cast to int
    // because a comparison with the unsigned size would turn -1 into a huge number.
    if (repeat < -1 || repeat >= static_cast<int>(pattern.size())) {
        throw IndexOutOfRangeException("The repeat index " + std::to_string(repeat) + " is outside a pattern of " +
                                       std::to_string(pattern.size()));
    }
    std::string durations;
    for (const std::int64_t milliseconds : pattern) {
        // Zero is allowed here, unlike in the one-shot form: a first "off" time of 0 starts the
        // motor at once.
        if (milliseconds < 0) {
            throw ArgumentException("A vibration pattern holds no negative duration, not " +
                                    std::to_string(milliseconds));
        }
        if (!durations.empty()) durations += ", ";
        durations += std::to_string(milliseconds);
    }
    // The pattern 0, 200, 100 with repeat 1 gives "Vibrate pattern [0, 200, 100] repeating from
    // 1".
    log_("Vibrate pattern [" + durations + "] " +
         (repeat < 0 ? std::string("once") : "repeating from " + std::to_string(repeat)));
}

void DesktopVibrator::Cancel() { log_("Vibration cancelled"); }

IVibrator& Vibrator::Service() {
    auto& service = Current();
    if (!service) service = std::make_shared<DesktopVibrator>();
    return *service;
}

void Vibrator::SetService(std::shared_ptr<IVibrator> service) { Current() = std::move(service); }

}  // namespace Platform::Device
