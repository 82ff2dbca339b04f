#pragma once

// Work handed to the main thread from any thread, through the net piece's queue. The engine loop drains it once per
// frame right after the HTTP client's completions, so work that a finished request posts runs in the same frame.
// An engine that boots drops the work an earlier engine left queued.

#include <cstddef>
#include <functional>

namespace Platform::Net {

class MainThread {
public:
    // Any thread. The work runs in a later drain, never inside the call.
    static void Post(std::function<void()> work);
    // Main thread: runs the work queued when the call began (see CompletionQueue::Drain).
    static std::size_t Drain();
    static void Clear();
    static std::size_t Pending();
};

}  // namespace Platform::Net
