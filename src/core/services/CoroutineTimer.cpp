/*
 * Turns waits into promises: a request queues an action, Update runs it on the main thread, and
 * the action starts a routine that resolves the promise through Finish. The map from promise id to
 * coroutine handle links the two sides and is what Cancel searches. It has no lock, so only queued
 * actions, routines and main-thread callers may touch it.
 */
#include "core/services/CoroutineTimer.h"

#include "core/app/ModuleRegistry.h"
#include "platform/engine/Time.h"

namespace OrvaneFramework {

TOWER_MODULE(CoroutineTimer, ITimer)

namespace {
// Room for this many running waits before the map rehashes; it is not a limit.
constexpr std::size_t kActiveCapacity = 64;
}

CoroutineTimer::CoroutineTimer() { activeCoroutines_.reserve(kActiveCapacity); }

void CoroutineTimer::EnqueueForMainThread(std::function<void()> action) {
    std::lock_guard lock(queueLock_);
    actionQueue_.push_back(std::move(action));
}

IPromise<> CoroutineTimer::StartNew(RoutineMaker routine) {
    auto promise = Promise<>::Create();
    // The caller gets the promise before any routine exists; the routine starts when Update
    // reaches this action.
    EnqueueForMainThread([this, routine = std::move(routine), promise] {
        const int id = promise.Id();
        // Recorded before the first step, which may already end the wait and drop the record.
        activeCoroutines_[id] = {};
        const Platform::Coroutine handle = StartCoroutine(routine(*this, promise));
        // No record here means that the wait ended during its first step, and storing the handle
        // would leave an entry that nobody removes.
        if (const auto it = activeCoroutines_.find(id); it != activeCoroutines_.end()) {
            if (handle) {
                it->second = handle;
            } else {
                activeCoroutines_.erase(it);
            }
        }
    });
    return promise;
}

void CoroutineTimer::Finish(const Promise<>& promise) {
    const int id = promise.Id();
    promise.Resolve();
    // Erased by id, which does no harm if the record is already gone.
    activeCoroutines_.erase(id);
}

IPromise<> CoroutineTimer::WaitFor(float seconds) {
    return StartNew([seconds](CoroutineTimer& timer, const Promise<>& p) { return timer.GameTimeWait(p, seconds); });
}

IPromise<> CoroutineTimer::WaitForUnscaled(float seconds) {
    return StartNew([seconds](CoroutineTimer& timer, const Promise<>& p) { return timer.RealTimeWait(p, seconds); });
}

IPromise<> CoroutineTimer::WaitForNextFrame() {
    return StartNew([](CoroutineTimer& timer, const Promise<>& p) { return timer.EndOfFrameWait(p); });
}

IPromise<> CoroutineTimer::WaitUntil(std::function<bool()> condition) {
    return StartNew([condition = std::move(condition)](CoroutineTimer& timer, const Promise<>& p) {
        return timer.ConditionWait(p, condition);
    });
}

IPromise<> CoroutineTimer::Evaluate(float duration, std::function<void(float)> callback) {
    return StartNew([duration, callback = std::move(callback)](CoroutineTimer& timer, const Promise<>& p) {
        return timer.EvaluateRoutine(p, duration, callback);
    });
}

IPromise<> CoroutineTimer::WaitForMainThread() {
    auto promise = Promise<>::Create();
    // Needs no routine and leaves no record, so Cancel answers false for this promise.
    EnqueueForMainThread([promise] { promise.Resolve(); });
    return promise;
}

bool CoroutineTimer::Cancel(const IPromise<>& promise) {
    if (!promise) return false;
    const auto it = activeCoroutines_.find(promise.Id());
    // Also the answer for a wait whose start is still queued, as it has no record yet. A cancelled
    // promise is neither resolved nor rejected.
    if (it == activeCoroutines_.end()) return false;
    const Platform::Coroutine handle = it->second;
    activeCoroutines_.erase(it);
    StopCoroutine(handle);
    return true;
}

void CoroutineTimer::Update() {
    onUpdate_.Invoke();
    std::lock_guard lock(queueLock_);
    while (!actionQueue_.empty()) {
        // Taken off the queue before it runs, so an action that throws is not run again in the
        // next update.
        auto action = std::move(actionQueue_.front());
        actionQueue_.pop_front();
        if (action) action();
    }
}

// The promise is taken by value so that the coroutine's frame owns it; the queued action that held
// it is destroyed right after the start.
Platform::Routine CoroutineTimer::GameTimeWait(Promise<> promise, float seconds) {
    co_await Platform::WaitForSeconds{seconds};
    Finish(promise);
}

Platform::Routine CoroutineTimer::RealTimeWait(Promise<> promise, float seconds) {
    co_await Platform::WaitForSecondsRealtime{seconds};
    Finish(promise);
}

Platform::Routine CoroutineTimer::EndOfFrameWait(Promise<> promise) {
    co_await Platform::WaitForEndOfFrame{};
    Finish(promise);
}

Platform::Routine CoroutineTimer::ConditionWait(Promise<> promise, std::function<bool()> condition) {
    while (true) {
        bool holds = false;
        try {
            // Tested before the first yield, so a condition that already holds ends the wait
            // without waiting a frame.
            holds = condition();
        } catch (...) {
            // The wait ends unresolved; the engine logs the error.
            activeCoroutines_.erase(promise.Id());
            throw;
        }
        if (holds) break;
        co_await nullptr;
    }
    Finish(promise);
}

Platform::Routine CoroutineTimer::EvaluateRoutine(Promise<> promise, float duration,
                                                  std::function<void(float)> callback) {
    // A negative duration would make the fraction fall for ever; it ends at once, as a zero one does.
    const float span = duration > 0 ? duration : 0.0f;
    try {
        // With a duration of 2 and frames of 0.5 seconds the callback gets 0, 0.25, 0.5, 0.75 and
        // 1, then 1 again after the loop. With a span of 0 the division gives infinity, or NaN for
        // a zero frame time; both fail the test, so the callback gets 0 and, a frame later, 1.
        for (float time = 0; time <= 1;) {
            callback(time);
            time += Platform::Time::deltaTime() / span;
            co_await nullptr;
        }
        // The steps rarely land on 1 exactly, so the end value is delivered separately.
        callback(1);
    } catch (...) {
        // As in ConditionWait, the record goes but the promise stays pending.
        activeCoroutines_.erase(promise.Id());
        throw;
    }
    Finish(promise);
}

}  // namespace OrvaneFramework
