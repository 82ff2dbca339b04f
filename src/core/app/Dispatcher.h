#pragma once

#include "platform/engine/Behaviour.h"
#include "promises/detail/Callback.h"

#include <functional>

namespace OrvaneFramework {

// Hands work from any thread to the main thread: a posted action runs during the dispatcher's next per-frame
// update, actions in the order their posts took the queue's lock. The dispatcher is a component on a kept scene
// object made before the first scene; it learns which thread is the main thread at its first update.
class Dispatcher : public Platform::Behaviour {
public:
    using Action = detail::Callback<void()>;

    Dispatcher() = default;
    // One dispatcher serves the process: a copy would run the queue twice.
    Dispatcher(const Dispatcher&) = delete;
    ~Dispatcher() override;

    // The load hook: makes the scene object "Dispatcher" with its component, unless one exists.
    static void Initialize();

    // Any thread. Never runs the action at once, not even on the main thread; posts made before the dispatcher
    // exists wait for its first update.
    static void RunOnMainThread(Action action);

    // True on the main thread once the dispatcher exists and has run its first update.
    static bool IsOnMainThread() noexcept;

    // Runs the action on a thread of its own; what it throws goes to the engine log.
    static void RunAsync(std::function<void()> action);
    template <class S>
    static void RunAsync(std::function<void(S)> action, S state) {
        RunAsync([action = std::move(action), state = std::move(state)]() mutable { action(std::move(state)); });
    }

protected:
    void Update() override;

private:
    // The per-frame step: records the main thread the first time, then runs the queued batch. Each action runs
    // guarded: what it throws goes to the engine log as an exception entry and the batch goes on.
    static void Process();
};

}  // namespace OrvaneFramework
