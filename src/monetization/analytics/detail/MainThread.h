#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "core/app/Dispatcher.h"
#include "platform/engine/Debug.h"

namespace OrvaneFramework::detail {

// What a module's callbacks from other threads hold: the module while it lives. Copied on any thread; the pointer
// is cleared, set and read on the main thread only.
template <class T>
using ModuleHandle = std::shared_ptr<T*>;

// Calls action(module) now when called on the main thread, else on the main thread at the dispatcher's next
// update, provided the module is still there then. What it throws is logged there, so that it never reaches the
// caller: an SDK's or the ads module's thread that raised an event goes on with its own work.
template <class T, class F>
void OnMainThread(ModuleHandle<T> handle, F action) {
    auto guarded = [handle = std::move(handle), action = std::move(action)]() mutable {
        if (*handle == nullptr) return;
        try {
            action(**handle);
        } catch (...) {
            Platform::Debug::LogException(std::current_exception());
        }
    };
    if (Dispatcher::IsOnMainThread())
        guarded();
    else
        Dispatcher::RunOnMainThread(std::move(guarded));
}

}  // namespace OrvaneFramework::detail
