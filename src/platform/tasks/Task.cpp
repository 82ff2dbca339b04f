#include "platform/tasks/Task.h"

#include "platform/engine/Debug.h"
#include "platform/net/MainThread.h"

namespace Platform::detail {

void LogUnobservedTaskFailure(const std::exception_ptr& error) noexcept {
    try {
        Debug::LogException(error);
    } catch (...) {
        // A state that goes while the log cannot take an entry loses the entry, never the process.
    }
}

void PostToMainThread(std::function<void()> work) { Net::MainThread::Post(std::move(work)); }

}  // namespace Platform::detail
