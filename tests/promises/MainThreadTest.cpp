/*
 * Checks settlements that are made on a worker thread or asked to run on the main thread. Such a
 * call puts the settlement in the dispatcher's queue, and the next Frame carries it out and runs
 * the callbacks. The dispatcher learns which thread is the main one in its first update, so most
 * tests run one Frame before anything else. Errors and exceptions from delivered settlements are
 * read from the captured log.
 */
#include "core/app/Dispatcher.h"
#include "promises/Promise.h"

#include "support/HeadlessEngine.h"
#include "support/PromiseExpectations.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace OrvaneFramework;
using Platform::LogType;
using TestSupport::Error;
using TestSupport::MessageOf;

class PromiseMainThreadTest : public Platform::Testing::EngineTest {
protected:
    // Runs `f` on a worker thread and waits for it.
    template <class F>
    static void OnWorker(F&& f) {
        // Joining at once means the worker's call has finished before the test goes on. That makes
        // the pending checks reliable and fixes the order in which several workers hand over.
        std::thread(std::forward<F>(f)).join();
    }
};

TEST_F(PromiseMainThreadTest, WorkerSettlementsAreDeliveredOnTheMainThreadInTheNextFrameInOrder) {
    Frame();
    const auto mainThread = std::this_thread::get_id();
    auto first = Promise<std::string>::Create();
    auto second = Promise<int>::Create();
    auto third = Promise<>::Create();
    auto fourth = Promise<>::Create();
    std::vector<std::string> calls;
    bool offMain = false;
    auto record = [&](std::string what) {
        // Gathered over all callbacks, so one call on a wrong thread is enough to fail the check
        // at the end.
        offMain |= std::this_thread::get_id() != mainThread;
        calls.push_back(std::move(what));
    };
    first.Done([&](const std::string& v) { record("first " + v); });
    second.Catch([&](const std::exception_ptr& e) { record("second " + MessageOf(e)); });
    third.Done([&] { record("third"); });
    fourth.Catch([&](const std::exception_ptr& e) { record("fourth " + MessageOf(e)); });

    // The four workers use each way to hand over: a typed resolve and a value-less reject with the
    // flag, their counterparts, and ResolveOnMainThread.
    OnWorker([&] { first.Resolve("ok", true); });
    OnWorker([&] { second.Reject(Error("no"), true); });
    OnWorker([&] { third.ResolveOnMainThread(); });
    OnWorker([&] { fourth.Reject(Error("late"), true); });
    EXPECT_PENDING(first);
    EXPECT_PENDING(second);
    EXPECT_PENDING(third);
    EXPECT_PENDING(fourth);
    EXPECT_TRUE(calls.empty());

    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first ok", "second no", "third", "fourth late"}));
    EXPECT_FALSE(offMain);
}

TEST_F(PromiseMainThreadTest, OnTheMainThreadDeliveryWaitsOnlyUntilTheDispatcherHasStarted) {
    auto early = Promise<int>::Create();
    early.Resolve(1, true);
    EXPECT_PENDING(early) << "before the first update the main thread is not known";
    Frame();
    EXPECT_RESOLVED(early);

    // With the dispatcher started, a flagged call made on the main thread itself settles at once
    // and needs no frame.
    auto now = Promise<int>::Create();
    now.Resolve(2, true);
    EXPECT_RESOLVED(now);
    auto rejected = Promise<>::Create();
    rejected.Reject(Error("x"), true);
    EXPECT_REJECTED(rejected);

    auto posted = Promise<>::Create();
    posted.ResolveOnMainThread();
    EXPECT_PENDING(posted) << "ResolveOnMainThread always hands over";
    Frame();
    EXPECT_RESOLVED(posted);
}

// The value-less Reject tests the state on the calling thread before it hands over; the typed class hands over
// first and tests on the main thread.
TEST_F(PromiseMainThreadTest, ASecondSettlementFromAWorkerIsReportedWhereItsStateIsTested) {
    Frame();
    auto valueLess = Promise<>::Create();
    auto typed = Promise<int>::Create();
    valueLess.Resolve();
    typed.Resolve(1);

    OnWorker([&] { valueLess.Reject(Error("again"), true); });
    EXPECT_EQ(log().Messages(LogType::Error),
              (std::vector<std::string>{"Trying to reject promise with state: Resolved"}));
    // Cleared so that the next checks see only what the typed promise logs.
    log().Clear();

    OnWorker([&] {
        typed.Reject(Error("again"), true);
        typed.Resolve(2, true);
    });
    // The worker is done, yet nothing is logged: the typed calls have only been queued. The frame
    // then tests them in the order they were handed over, the reject before the resolve.
    EXPECT_TRUE(log().Messages(LogType::Error).empty());
    Frame();
    EXPECT_EQ(log().Messages(LogType::Error),
              (std::vector<std::string>{"Trying to reject promise with state: Resolved",
                                        "Trying to relolve promise with state: Resolved"}));
    Frame();
    EXPECT_EQ(log().Count(LogType::Error), 2u) << "the value-less Reject handed nothing over";
}

TEST_F(PromiseMainThreadTest, AThrowingCallbackOfADeliveredSettlementIsLoggedAndTheFrameGoesOn) {
    Frame();
    auto p = Promise<int>::Create();
    auto after = Promise<int>::Create();
    // The state changes before the callbacks run, so p counts as resolved although its callback
    // throws. The exception ends only its own delivery; the one queued behind it still arrives in
    // the same frame.
    p.Done([](int) { throw Platform::InvalidOperationException("callback failed"); });
    OnWorker([&] {
        p.Resolve(1, true);
        after.Resolve(2, true);
    });
    Frame();
    EXPECT_RESOLVED(p);
    EXPECT_RESOLVED(after);
    EXPECT_TRUE(log().Contains(LogType::Exception, "InvalidOperationException: callback failed"));
}

}  // namespace
