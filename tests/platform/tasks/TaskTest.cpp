/*
 * Checks how coroutines returning Task start, wait, resume and end. They run at once up to the
 * first await that isn't done. Setting a TaskSource, from whichever thread, only queues the
 * resumption, and the next frame on the main thread carries it out. The tests write each step to a
 * shared trace, where an entry from a frame's destructor shows that a coroutine was destroyed,
 * whether it had finished or not.
 */
#include "platform/tasks/Task.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/net/MainThread.h"
#include "support/HeadlessEngine.h"

namespace Platform::Testing {
namespace {

class TaskTest : public EngineTest {
protected:
    std::vector<std::string> trace;
};

// Its destructor tells when a coroutine's frame goes.
struct FrameMark {
    std::vector<std::string>* trace;
    ~FrameMark() { trace->push_back("frame gone"); }
};

Task<int> Twice(Task<int> input, std::vector<std::string>* trace, std::thread::id* resumedOn) {
    // Placed before the await, so it reports the end of the frame even when the coroutine is
    // destroyed while waiting.
    FrameMark mark{trace};
    const int value = co_await std::move(input);
    *resumedOn = std::this_thread::get_id();
    trace->push_back("resumed with " + std::to_string(value));
    co_return value * 2;
}

Task<> Catching(Task<int> input, std::vector<std::string>* trace) {
    try {
        co_await std::move(input);
        trace->push_back("no failure");
    } catch (const InvalidOperationException& e) {
        trace->push_back("caught " + e.Message());
    }
}

TEST_F(TaskTest, ASourceSetOnAWorkerResumesTheAwaiterOnTheMainThreadInTheNextDrain) {
    TaskSource<int> source;
    std::thread::id resumedOn;
    Task<int> doubled = Twice(source.task(), &trace, &resumedOn);
    EXPECT_FALSE(doubled.IsCompleted());

    // The lambda holds a copy of the source, and copies set the same task. Joining first makes
    // sure the result is in place before the trace is found empty.
    std::thread([source] { source.SetResult(21); }).join();
    EXPECT_TRUE(trace.empty()) << "nothing runs on the worker";
    Frame();
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    EXPECT_EQ(trace, (std::vector<std::string>{"resumed with 21", "frame gone"}));
    ASSERT_TRUE(doubled.IsCompleted());
    EXPECT_EQ(doubled.Result(), 42);
    EXPECT_FALSE(source.SetResult(1)) << "only the first setting counts";
}

TEST_F(TaskTest, AwaitingADoneTaskGoesOnAtOnceAndAFailureReachesTheAwaitersCatch) {
    TaskSource<int> done;
    // Set before anyone waits, so the await doesn't suspend and the caller gets a finished task
    // holding 5 * 2 = 10.
    done.SetResult(5);
    std::thread::id resumedOn;
    Task<int> doubled = Twice(done.task(), &trace, &resumedOn);
    EXPECT_TRUE(doubled.IsCompleted()) << "no frame needed";
    EXPECT_EQ(doubled.Result(), 10);

    TaskSource<int> failing;
    Task<> caught = Catching(failing.task(), &trace);
    failing.SetException(std::make_exception_ptr(InvalidOperationException("no luck")));
    Frame();
    EXPECT_EQ(trace.back(), "caught no luck");
    EXPECT_TRUE(caught.IsCompleted());
    // The exception was caught inside the coroutine, so its own task ends normally.
    EXPECT_FALSE(caught.IsFaulted());
    EXPECT_EQ(log().Count(LogType::Exception), 0u) << "an awaited failure is observed";
}

// The co_return is never reached, but it makes the function a coroutine. Without it the exception
// would leave the call itself instead of being stored in the task.
Task<> Throws() {
    throw IOException("disk gone");
    co_return;
}

TEST_F(TaskTest, AnUnobservedFailureIsLoggedOnceWhenItsLastTaskGoes) {
    {
        Task<> dropped = Throws();
        EXPECT_TRUE(dropped.IsFaulted());
        EXPECT_EQ(log().Count(LogType::Exception), 0u) << "still observable";
    }
    EXPECT_TRUE(log().Contains(LogType::Exception, "IOException: disk gone"));
    // The returned task is a temporary that goes at the end of the statement, so the failure is
    // logged there and the count rises from 1 to 2.
    Throws();
    EXPECT_EQ(log().Count(LogType::Exception), 2u) << "a coroutine nobody keeps";

    Task<> observed = Throws();
    // Reading the exception counts as observing it, so dropping the last task on the next line
    // logs nothing more.
    EXPECT_NE(observed.Exception(), nullptr);
    observed = {};
    EXPECT_EQ(log().Count(LogType::Exception), 2u);
}

// Its coroutine is a member of a component, so a resumption after the component's end would run
// with a dangling this.
struct Host : Behaviour {
    Task<> WaitFor(Task<> input, std::vector<std::string>* trace) {
        FrameMark mark{trace};
        co_await std::move(input);
        trace->push_back("host resumed");
    }
};

TEST_F(TaskTest, AMemberCoroutineOfADestroyedComponentNeverResumes) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    TaskSource<> source;
    Task<> waiting = host->WaitFor(source.task(), &trace);
    Object::Destroy(host->gameObject());
    Frame();
    // By now the waiting frame is gone. The result finds nobody to resume, and the trace must not
    // gain "host resumed".
    source.SetResult();
    Frame();
    EXPECT_EQ(trace, std::vector<std::string>{"frame gone"});
    EXPECT_FALSE(waiting.IsCompleted());
}

TEST_F(TaskTest, ASourceDroppedUnsetDestroysTheWaitingCoroutinesWithoutRunningThem) {
    std::thread::id resumedOn;
    Task<int> waiting;
    {
        TaskSource<int> source;
        waiting = Twice(source.task(), &trace, &resumedOn);
    }
    // Dropped on the main thread it still goes through the queue: where it is dropped is not always the main thread.
    EXPECT_TRUE(trace.empty());
    Frame();
    EXPECT_EQ(trace, std::vector<std::string>{"frame gone"});
    EXPECT_FALSE(waiting.IsCompleted());
}

// Takes a pointer, not a task by value, so that two coroutines can await the very same task.
Task<> AwaitShared(Task<int>* shared, std::vector<std::string>* trace) {
    try {
        co_await *shared;
    } catch (const InvalidOperationException& e) {
        trace->push_back(e.Message());
    }
}

TEST_F(TaskTest, ATaskIsAwaitedOnceAtATime) {
    TaskSource<int> source;
    Task<int> shared = source.task();
    Task<> first = AwaitShared(&shared, &trace);
    Task<> second = AwaitShared(&shared, &trace);
    // The second await fails at once, before any frame, and leaves the first one waiting
    // undisturbed.
    EXPECT_EQ(trace, std::vector<std::string>{"A task is awaited once at a time"});
    source.SetResult(1);
    Frame();
    EXPECT_TRUE(first.IsCompleted());
}

TEST_F(TaskTest, AnEngineThatBootsDropsWorkAnEarlierOneLeftQueued) {
    TaskSource<> source;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    Task<> waiting = host->WaitFor(source.task(), &trace);
    source.SetResult();
    EXPECT_EQ(Net::MainThread::Pending(), 1u);
    // Booting a second engine empties the queue. The queued coroutine is destroyed and not
    // resumed, so the trace shows only its frame going.
    HeadlessEngine next;
    EXPECT_EQ(Net::MainThread::Pending(), 0u);
    EXPECT_EQ(trace, std::vector<std::string>{"frame gone"});
}

}  // namespace
}  // namespace Platform::Testing
