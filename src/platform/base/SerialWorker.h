#pragma once

// A thread of its own that runs posted tasks one after another, in the order they were posted: the place for work
// that must not hold up the frame (file writes) or that a device service does on its own thread.
//
// Post from any thread, a task included. Drain waits until every task posted before it has run. The destructor
// runs what is still queued, then joins the thread. What a task throws goes to the error handler, and the worker
// goes on with the next task.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace Platform {

class SerialWorker {
public:
    using Task = std::function<void()>;
    using ErrorHandler = std::function<void(const std::exception_ptr& error)>;

    // The handler runs on the worker's thread; empty: errors are dropped.
    explicit SerialWorker(ErrorHandler onError = {});
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void Post(Task task);
    // Not from a task of this worker, which would wait for itself.
    void Drain();
    bool IsWorkerThread() const noexcept { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void Run();

    ErrorHandler onError_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Task> tasks_;
    // Counts posted and finished tasks, so that Drain knows when its turn has come.
    std::uint64_t posted_ = 0;
    std::uint64_t finished_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace Platform
