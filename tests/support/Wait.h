#pragma once

// Waiting for real I/O (a local server, a worker thread) without a fixed sleep.

#include <chrono>
#include <functional>
#include <thread>

namespace Platform::Testing {

// Polls `condition` every millisecond until it holds or `limit` has passed; true when it held.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace Platform::Testing
