#include "promises/Promise.h"

#include "support/HeadlessEngine.h"
#include "support/PromiseExpectations.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace OrvaneFramework;

// What a worker does with the promises it is handed.
enum class Job { ResolveTyped, RejectTyped, ResolveOnMainThread, RejectValueLess, DropPending };

struct Task {
    Job job;
    int value;
    Promise<int> typed;
    Promise<> valueLess;
    // Chains hung on the pending promises that only the worker holds: it frees them all.
    IPromise<> chain;
};

class TaskQueue {
public:
    void Push(Task task) {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        ready_.notify_one();
    }
    void Close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }
    std::optional<Task> Pop() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return closed_ || !tasks_.empty(); });
        if (tasks_.empty()) return std::nullopt;
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        return task;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Task> tasks_;
    bool closed_ = false;
};

void Work(TaskQueue& queue) {
    const auto error = TestSupport::Error("from worker");
    while (auto task = queue.Pop()) {
        switch (task->job) {
            case Job::ResolveTyped: task->typed.Resolve(task->value, true); break;
            case Job::RejectTyped: task->typed.Reject(error, true); break;
            case Job::ResolveOnMainThread: task->valueLess.ResolveOnMainThread(); break;
            case Job::RejectValueLess: task->valueLess.Reject(error, true); break;
            case Job::DropPending: break;
        }
    }
}

class PromiseStressTest : public Platform::Testing::EngineTest {
protected:
    // The contested rejections write one error line each; the test counts them instead of printing them.
    void SetUp() override {
        EngineTest::SetUp();
        Platform::Debug::SetStderrEnabled(false);
    }
    void TearDown() override {
        Platform::Debug::SetStderrEnabled(true);
        EngineTest::TearDown();
    }
};

// Workers settle with main-thread delivery and drop the last handles while the main thread makes promises,
// registers on them and runs frames. Built for ThreadSanitizer: pools, the Id counter, the dispatcher's queue and
// the value-less Reject's state test on the calling thread.
TEST_F(PromiseStressTest, WorkersSettleOnTheMainThreadWhileItMakesPromises) {
    constexpr int kWorkers = 8;
    constexpr int kTasks = 4000;
    const auto mainThread = std::this_thread::get_id();
    Frame();

    TaskQueue queue;
    std::vector<std::thread> workers;
    for (int i = 0; i < kWorkers; ++i) workers.emplace_back([&] { Work(queue); });

    int expectedDeliveries = 0;
    int deliveries = 0;
    long sum = 0;
    long expectedSum = 0;
    std::atomic<bool> offMain{false};
    auto onMain = [&] {
        if (std::this_thread::get_id() != mainThread) offMain = true;
    };
    // Value-less promises that the main thread resolves itself while a worker may be rejecting them.
    std::vector<Promise<>> contested;
    std::size_t contestedCount = 0;

    for (int i = 0; i < kTasks; ++i) {
        const auto job = static_cast<Job>(i % 5);
        Task task{job, i, Promise<int>::Create(), Promise<>::Create(), {}};
        switch (job) {
            case Job::ResolveTyped:
                ++expectedDeliveries;
                expectedSum += i;
                task.typed.Done([&](int v) {
                    onMain();
                    ++deliveries;
                    sum += v;
                });
                break;
            case Job::RejectTyped:
                ++expectedDeliveries;
                task.typed.Then().Catch([&](const std::exception_ptr&) {
                    onMain();
                    ++deliveries;
                });
                break;
            case Job::ResolveOnMainThread:
                ++expectedDeliveries;
                task.valueLess.Always([&] {
                    onMain();
                    ++deliveries;
                });
                break;
            case Job::RejectValueLess:
                // Whoever settles first wins; a callback runs exactly once, on the main thread.
                ++expectedDeliveries;
                task.valueLess.Always([&] {
                    onMain();
                    ++deliveries;
                });
                contested.push_back(task.valueLess);
                ++contestedCount;
                break;
            case Job::DropPending:
                task.chain = Promise<>::All(std::vector<IPromise<>>{
                    task.typed.Then(), Promise<int>::Race(std::vector<IPromise<int>>{task.typed}).Then()});
                task.chain.Done([&] { offMain = true; });
                break;
        }
        queue.Push(std::move(task));
        if (i % 16 == 0) {
            for (auto& p : contested) {
                if (p.CurrentState() == PromiseState::Pending) p.Resolve();
            }
            contested.clear();
            Frame();
        }
    }
    for (auto& p : contested) {
        if (p.CurrentState() == PromiseState::Pending) p.Resolve();
    }
    contested.clear();
    queue.Close();
    for (auto& w : workers) w.join();
    Frame();  // every worker has posted by now

    EXPECT_EQ(deliveries, expectedDeliveries);
    EXPECT_EQ(sum, expectedSum);
    EXPECT_FALSE(offMain) << "a callback ran off the main thread, or a dropped pending promise settled";
    EXPECT_EQ(log().Messages(Platform::LogType::Error),
              std::vector<std::string>(contestedCount, "Trying to reject promise with state: Resolved"));
}

}  // namespace
