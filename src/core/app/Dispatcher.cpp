#include "core/app/Dispatcher.h"

#include "platform/base/Exception.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace OrvaneFramework {

namespace {

struct Queue {
    Queue() {
        backlog.reserve(8);
        actions.reserve(8);
    }

    std::atomic<std::thread::id> mainThread{};
    std::atomic<bool> queued{false};
    std::mutex lock;
    std::vector<Dispatcher::Action> backlog;
    std::vector<Dispatcher::Action> actions;
};

// Never destroyed: posts and promise releases may come while static destruction runs.
Queue& TheQueue() {
    static Queue* const queue = new Queue;
    return *queue;
}

}  // namespace

void Dispatcher::RunOnMainThread(Action action) {
    auto& q = TheQueue();
    std::lock_guard lock(q.lock);
    q.backlog.push_back(std::move(action));
    q.queued.store(true);
}

bool Dispatcher::IsOnMainThread() noexcept {
    auto& q = TheQueue();
    return q.mainThread.load(std::memory_order_acquire) == std::this_thread::get_id();
}

void Dispatcher::Process() {
    auto& q = TheQueue();
    if (q.mainThread.load(std::memory_order_relaxed) == std::thread::id()) {
        q.mainThread.store(std::this_thread::get_id(), std::memory_order_release);
    }
    if (!q.queued.load()) return;
    {
        std::lock_guard lock(q.lock);
        std::swap(q.backlog, q.actions);
        q.queued.store(false);
    }
    for (auto& action : q.actions) {
        try {
            action();
        } catch (...) {
            std::fprintf(stderr, "%s\n", Platform::Describe(std::current_exception()).ToString().c_str());
        }
    }
    q.actions.clear();
}

}  // namespace OrvaneFramework
