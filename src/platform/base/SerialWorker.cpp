/*
 * Run takes one task at a time off the queue and holds no lock while it runs, so a task can call
 * Post. The mutex guards the queue, both counters and the stop flag. wake_ signals work or a stop,
 * and done_ signals a finished task to Drain.
 */
#include "platform/base/SerialWorker.h"

#include <utility>

namespace Platform {

SerialWorker::SerialWorker(ErrorHandler onError) : onError_(std::move(onError)) {
    thread_ = std::thread([this] { Run(); });
}

SerialWorker::~SerialWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SerialWorker::Post(Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        ++posted_;
    }
    wake_.notify_one();
}

void SerialWorker::Drain() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = posted_;
    done_.wait(lock, [&] { return finished_ >= target; });
}

void SerialWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
        // An empty queue here means that stopping_ is set, so queued tasks run before the thread
        // ends.
        if (tasks_.empty()) return;
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        try {
            task();
        } catch (...) {
            if (onError_) onError_(std::current_exception());
        }
        // The task's captures go before Drain returns, so that nothing it held outlives the wait.
        task = nullptr;
        lock.lock();
        ++finished_;
        done_.notify_all();
    }
}

}  // namespace Platform
