/*
 * Reads and sets the clock held by the engine core. The getters go through one const view, so the
 * clock changes here only in the two setters, which throw on a bad value before writing anything.
 * Inside a fixed step, game time and its delta come from the fixed clock instead.
 */
#include "platform/engine/Time.h"

#include <cmath>

#include "platform/base/Exception.h"
#include "platform/engine/detail/EngineCore.h"

namespace Platform {

namespace {
const detail::Clock& Clock() { return detail::Core().clock; }
}  // namespace

float Time::deltaTime() {
    const auto& clock = Clock();
    return clock.inFixedStep ? clock.fixedDeltaTime : clock.deltaTime;
}
float Time::unscaledDeltaTime() { return Clock().unscaledDeltaTime; }
float Time::time() {
    const auto& clock = Clock();
    return static_cast<float>(clock.inFixedStep ? clock.fixedTime : clock.time);
}
float Time::unscaledTime() { return static_cast<float>(Clock().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Clock().realtime); }
// A float near 100000 s moves in steps of about 0.008 s; the double still resolves short
// differences there.
double Time::realtimeSinceStartupAsDouble() { return Clock().realtime; }
float Time::fixedTime() { return static_cast<float>(Clock().fixedTime); }
float Time::fixedDeltaTime() { return Clock().fixedDeltaTime; }
float Time::timeScale() { return Clock().timeScale; }
int Time::frameCount() { return Clock().frameCount; }
bool Time::inFixedTimeStep() { return Clock().inFixedStep; }

namespace {
// Beyond these a frame would run more fixed steps than it can finish.
constexpr float kShortestFixedStep = 0.0001f;
constexpr float kLargestTimeScale = 100;
}  // namespace

void Time::SetFixedDeltaTime(float seconds) {
    // Negated so that NaN, for which >= is false, is refused too; infinity passes this test and
    // needs the second one.
    if (!(seconds >= kShortestFixedStep) || !std::isfinite(seconds)) {
        throw ArgumentOutOfRangeException("The fixed step must be a finite number of seconds, at least 0.0001");
    }
    detail::Core().clock.fixedDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
    // The upper bound already stops infinity and the negations stop NaN.
    if (!(scale >= 0) || !(scale <= kLargestTimeScale)) {
        throw ArgumentOutOfRangeException("The time scale must be between 0 and 100");
    }
    detail::Core().clock.timeScale = scale;
}

}  // namespace Platform
