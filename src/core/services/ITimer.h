#pragma once

// The common source of waiting: promises that resolve after game time, real time, the end of the frame, a
// condition, a progress sweep, or simply on the main thread. Repeating work is a wait whose handler asks for the
// next wait:
//
//     void Poll() { app->Timer()->WaitFor(30).Done([this] { Refresh(); Poll(); }); }
//
// Waits may be asked for from any thread; they start on the main thread at the timer's next per-frame update and
// resolve there. A wait is never rejected: it resolves, or stays pending for ever once cancelled or once the
// timer is gone.

#include <functional>
#include <string_view>

#include "core/app/IModule.h"
#include "platform/base/Event.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

class ITimer : public virtual IModule {
public:
    static constexpr std::string_view ModuleGroup = "Core Modules";

    // Raised once per frame, first in the timer's update.
    virtual Platform::Event<void()>& OnUpdate() = 0;
    // Seconds of game time (stops while the time scale is 0); 0 still lasts into a later frame.
    virtual IPromise<> WaitFor(float seconds) = 0;
    // Seconds of real time.
    virtual IPromise<> WaitForUnscaled(float seconds) = 0;
    // The end of the frame in which the wait starts, after it is drawn.
    virtual IPromise<> WaitForNextFrame() = 0;
    // Asked when the wait starts, then once per frame; resolves the first time it holds.
    virtual IPromise<> WaitUntil(std::function<bool()> condition) = 0;
    // Calls back with 0 when it starts, the growing fraction of `duration` seconds of game time once per frame,
    // then exactly 1, then resolves.
    virtual IPromise<> Evaluate(float duration, std::function<void(float)> callback) = 0;
    // Stops a running wait at once, which then never resolves; false for a wait that this timer did not start,
    // whose start is still queued, that has settled or that was cancelled. Main thread.
    virtual bool Cancel(const IPromise<>& promise) = 0;
    // Resolves during the timer's next update (within the current one when asked from an action it runs).
    virtual IPromise<> WaitForMainThread() = 0;
};

}  // namespace OrvaneFramework
