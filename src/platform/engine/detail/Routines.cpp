// The routine scheduler: records in start order, each resumed when its wait is over.

#include <algorithm>

#include "platform/engine/detail/EngineCore.h"

namespace Platform::detail {

using A = EngineAccess;

// Runs the routine up to its first wait before returning, so the caller sees the effects of that
// part at once. A refused routine gives an empty Coroutine, and its frame is destroyed here
// because Take has already removed it from its owner.
Coroutine EngineCore::StartRoutine(Behaviour& host, Routine routine) {
    auto handle = A::Take(routine);
    if (!handle) return {};
    if (A::Destroying(host) || A::Destroying(A::Object(host))) {
        handle.destroy();
        const std::string what = A::Destroying(host) ? "its behaviour on '" : "the game object '";
        Debug::LogError("Coroutine couldn't be started because " + what + host.name() + "' is being destroyed!");
        return {};
    }
    if (!Live(A::Object(host))) {
        handle.destroy();
        Debug::LogError("Coroutine couldn't be started because the game object '" + host.name() + "' is inactive!");
        return {};
    }
    auto record = std::make_unique<RoutineRecord>();
    record->id = nextRoutineId_++;
    record->handle = handle;
    record->host = &host;
    ++A::RoutineCount(host);
    RoutineRecord& started = *record;
    // Listed before the first step, so that the routine can be found and stopped by code it runs
    // itself.
    routines_.push_back(std::move(record));
    StepRoutine(started);
    return A::MakeCoroutine(started.id);
}

// Resumes once, then ends the routine or notes its next wait. A stop asked for during the resume
// is honoured only here, when the frame is suspended and may be destroyed.
void EngineCore::StepRoutine(RoutineRecord& record) {
    record.running = true;
    record.handle.resume();
    record.running = false;
    auto& promise = record.handle.promise();
    if (promise.error) {
        Debug::LogException(std::exchange(promise.error, nullptr));
        FinishRoutine(record);
        return;
    }
    if (record.handle.done() || record.stopRequested) {
        FinishRoutine(record);
        return;
    }
    // Keeps the ordinary pass from resuming it twice in a frame: after a step in frame 10 it is
    // eligible from frame 11. With a GameTime wait of 0.5 seconds taken at time 8.0, it also has
    // to wait until clock.time reaches 8.5.
    record.waitFrame = clock.frameCount;
    switch (promise.wait.kind) {
        case WaitKind::GameTime: record.deadline = clock.time + promise.wait.seconds; break;
        case WaitKind::RealTime: record.deadline = clock.realtime + promise.wait.seconds; break;
        default: break;
    }
}

void EngineCore::FinishRoutine(RoutineRecord& record) {
    if (record.finished) return;
    if (record.running) {
        record.stopRequested = true;
        return;
    }
    // Marked before the frame is destroyed, so that a destructor that stops this same routine
    // returns at the first check.
    record.finished = true;
    --A::RoutineCount(*record.host);
    // The frame's locals are destroyed here; their destructors may stop or start other routines.
    std::exchange(record.handle, {}).destroy();
}

void EngineCore::StopRoutine(std::uint64_t id) {
    const auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                                     [](const auto& record, std::uint64_t key) { return record->id < key; });
    if (it != routines_.end() && (*it)->id == id) FinishRoutine(**it);
}

void EngineCore::StopRoutinesOf(Behaviour& host) {
    if (A::RoutineCount(host) == 0) return;
    // Finishing a routine can append new ones, hence the index and the fixed count.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineRecord& record = *routines_[i];
        if (record.host == &host) FinishRoutine(record);
    }
}

void EngineCore::ResumeRoutines(bool endOfFrame) {
    // Routines started while this runs are past `count` and wait for a later pass.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineRecord& record = *routines_[i];
        if (record.finished || record.running) continue;
        const Wait& wait = record.handle.promise().wait;
        // Each pass takes only its own kind of wait. End-of-frame waits skip the frame check
        // below, so one begun in frame 10 can be over at the end of frame 10.
        if ((wait.kind == WaitKind::EndOfFrame) != endOfFrame) continue;
        if (!endOfFrame && record.waitFrame >= clock.frameCount) continue;
        bool ready = true;
        switch (wait.kind) {
            case WaitKind::GameTime: ready = clock.time >= record.deadline; break;
            case WaitKind::RealTime: ready = clock.realtime >= record.deadline; break;
            case WaitKind::Until:
            case WaitKind::While:
                // Marked as running: the predicate lives in the routine's frame, which must outlive the call even
                // when the predicate stops its own routine.
                record.running = true;
                try {
                    // Until is ready when the predicate gives true, While when it gives false. A
                    // predicate that throws ends its routine.
                    ready = wait.predicate() == (wait.kind == WaitKind::Until);
                } catch (...) {
                    Debug::LogException(std::current_exception());
                    ready = false;
                    record.stopRequested = true;
                }
                record.running = false;
                break;
            default: break;
        }
        if (record.stopRequested) {
            FinishRoutine(record);
        } else if (ready) {
            StepRoutine(record);
        }
    }
}

void EngineCore::StopAllRoutines() {
    // The size is read anew each time, so routines started by the destructors of others are ended
    // too.
    for (std::size_t i = 0; i < routines_.size(); ++i) FinishRoutine(*routines_[i]);
}

// Frees finished records and keeps the order of the rest. It must not run while a loop or a step
// still holds an index or a reference into routines_.
void EngineCore::CompactRoutines() {
    std::erase_if(routines_, [](const auto& record) { return record->finished; });
}

}  // namespace Platform::detail
