#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "core/app/Module.h"
#include "core/services/ITimer.h"
#include "platform/engine/Routine.h"

namespace OrvaneFramework {

// The timer: a behaviour module whose waits are routines on its own scene object. Requests from any thread are
// queued under the queue lock; each update raises OnUpdate, then runs every queued action while it holds the lock
// (re-entrant, so an action that asks for another wait starts that wait in the same update). When the module's
// object goes, its running waits stop and stay pending.
class CoroutineTimer : public BehaviourModule, public virtual ITimer {
public:
    static constexpr bool DefaultModule = true;
    static constexpr bool DisallowCustomModuleBehaviours = true;

    CoroutineTimer();
    // One timer serves the application: a copy would run the queue twice.
    CoroutineTimer(const CoroutineTimer&) = delete;

    Platform::Event<void()>& OnUpdate() override { return onUpdate_; }
    IPromise<> WaitFor(float seconds) override;
    IPromise<> WaitForUnscaled(float seconds) override;
    IPromise<> WaitForNextFrame() override;
    IPromise<> WaitUntil(std::function<bool()> condition) override;
    IPromise<> Evaluate(float duration, std::function<void(float)> callback) override;
    bool Cancel(const IPromise<>& promise) override;
    IPromise<> WaitForMainThread() override;

    // Any thread: the action runs on the main thread during the next update.
    void EnqueueForMainThread(std::function<void()> action);

protected:
    void Update() override;

private:
    // Queues the start of the routine, recorded under the promise's Id while it runs; answers the promise.
    using RoutineMaker = std::function<Platform::Routine(CoroutineTimer& timer, const Promise<>& promise)>;
    IPromise<> StartNew(RoutineMaker routine);
    // Resolves the wait, then drops its record.
    void Finish(const Promise<>& promise);

    Platform::Routine GameTimeWait(Promise<> promise, float seconds);
    Platform::Routine RealTimeWait(Promise<> promise, float seconds);
    Platform::Routine EndOfFrameWait(Promise<> promise);
    Platform::Routine ConditionWait(Promise<> promise, std::function<bool()> condition);
    Platform::Routine EvaluateRoutine(Promise<> promise, float duration, std::function<void(float)> callback);

    // Main thread only.
    std::unordered_map<int, Platform::Coroutine> activeCoroutines_;
    std::deque<std::function<void()>> actionQueue_;
    std::recursive_mutex queueLock_;
    Platform::Event<void()> onUpdate_;
};

}  // namespace OrvaneFramework
