#pragma once

// Work handed from a worker thread to the main thread. Workers push; the engine loop drains once per frame, so
// results reach the system's objects on the main thread only.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace Platform::Net {

class CompletionQueue {
public:
    // Any thread.
    void Push(std::function<void()> work);

    // Runs, on the calling thread and in the order pushed, the work that was queued when the call began; work
    // pushed meanwhile (also by the work itself) waits for the next call. An exception from one item propagates and
    // the items after it stay queued. Returns how many items ran.
    std::size_t Drain();

    // Drops the queued work (work that its destruction pushes stays queued); a Drain running stops after its
    // current item.
    void Clear();

    std::size_t Size() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> items_;
};

}  // namespace Platform::Net
