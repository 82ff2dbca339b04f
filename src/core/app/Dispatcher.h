#pragma once

#include "promises/detail/Callback.h"

namespace OrvaneFramework {

// Hands work from any thread to the main thread: a posted action runs during the dispatcher's next per-frame
// update, actions in the order their posts took the queue's lock.
class Dispatcher {
public:
    using Action = detail::Callback<void()>;

    // Any thread. Never runs the action at once, not even on the main thread.
    static void RunOnMainThread(Action action);

    // True on the main thread once the dispatcher exists and has run its first update.
    static bool IsOnMainThread() noexcept;

    // The per-frame step: records the main thread the first time, then runs the queued batch. Each action runs
    // guarded: what it throws goes to the engine log and the batch goes on.
    static void Process();
};

}  // namespace OrvaneFramework
