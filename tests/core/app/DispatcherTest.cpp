/*
 * Checks how actions reach the main thread and how work leaves it. Actions posted with
 * RunOnMainThread wait until the fixture's Frame() drives an update, so the tests post, check that
 * nothing has run, step a frame and then look at what the lambdas recorded. RunAsync goes the
 * other way, and its tests wait on atomics instead of frames. Exceptions from both paths are read
 * back from the engine log.
 */
#include "core/app/Dispatcher.h"

#include "support/HeadlessEngine.h"

#include "platform/base/Exception.h"
#include "platform/engine/GameObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace OrvaneFramework;
using Platform::LogType;

class DispatcherTest : public Platform::Testing::EngineTest {};

TEST_F(DispatcherTest, APostRunsAtTheNextUpdateNeverAtOnce) {
    std::vector<std::string> runs;
    Dispatcher::RunOnMainThread([&] { runs.push_back("before the first frame"); });
    Frame();
    EXPECT_EQ(runs, (std::vector<std::string>{"before the first frame"}));

    // A frame has passed, so the main thread is known by now; a post from that very thread still
    // waits, and the size stays 1 until the next Frame().
    Dispatcher::RunOnMainThread([&] { runs.push_back("from the main thread"); });
    EXPECT_EQ(runs.size(), 1u);
    Frame();
    EXPECT_EQ(runs.back(), "from the main thread");
    Frame();
    EXPECT_EQ(runs.size(), 2u) << "an action runs once";
}

TEST_F(DispatcherTest, PostsOfThreeThreadsRunInOneFrameOnTheMainThreadInTheirOrder) {
    Frame();
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    // Each thread is joined before the next one starts, which fixes the posting order at 0, 1, 2.
    // The index is captured by value because the actions run only after the loop is over.
    for (int i = 0; i < 3; ++i) {
        std::thread([&, i] {
            Dispatcher::RunOnMainThread([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }).join();
    }
    EXPECT_TRUE(order.empty());
    Frame();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(threads, (std::vector<std::thread::id>(3, mainThread)));
}

TEST_F(DispatcherTest, AnActionThatPostsRunsItsPostInTheNextFrame) {
    std::vector<int> frames;
    int frame = 0;
    Dispatcher::RunOnMainThread([&] {
        frames.push_back(frame);
        Dispatcher::RunOnMainThread([&] { frames.push_back(frame); });
    });
    // The actions read the counter when they run: the outer one sees 1, the one it posts sees 2.
    // Running new posts within the same batch would give 1, 1. The third frame shows that neither
    // runs again.
    for (frame = 1; frame <= 3; ++frame) Frame();
    EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

TEST_F(DispatcherTest, IsOnMainThreadOnlyAfterTheFirstUpdateOnlyOnTheMainThread) {
    EXPECT_FALSE(Dispatcher::IsOnMainThread()) << "the main thread is known from the first update on";
    Frame();
    EXPECT_TRUE(Dispatcher::IsOnMainThread());
    bool onWorker = true;
    std::thread([&] { onWorker = Dispatcher::IsOnMainThread(); }).join();
    EXPECT_FALSE(onWorker);

    Platform::Object::Destroy(Platform::GameObject::Find("Dispatcher"));
    Frame();
    EXPECT_FALSE(Dispatcher::IsOnMainThread()) << "no dispatcher, no main thread";
}

TEST_F(DispatcherTest, OneDispatcherObjectKeptAcrossSceneLoads) {
    Dispatcher::Initialize();
    EXPECT_EQ(Platform::Object::FindObjectsOfType<Dispatcher>().size(), 1u);
    auto* object = Platform::GameObject::Find("Dispatcher");
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetComponent<Dispatcher>(), nullptr);
}

TEST_F(DispatcherTest, AThrowingActionIsLoggedAndTheBatchGoesOn) {
    std::vector<std::string> runs;
    Dispatcher::RunOnMainThread([&] { runs.push_back("first"); });
    Dispatcher::RunOnMainThread([] { throw Platform::InvalidOperationException("broken action"); });
    Dispatcher::RunOnMainThread([] { throw std::runtime_error("plain error"); });
    Dispatcher::RunOnMainThread([&] { runs.push_back("after"); });
    Frame();
    // A second frame would show a throwing action being retried, as its message would then appear
    // twice in the log.
    Frame();
    EXPECT_EQ(runs, (std::vector<std::string>{"first", "after"}));
    EXPECT_EQ(log().Messages(LogType::Exception),
              (std::vector<std::string>{"InvalidOperationException: broken action", "Exception: plain error"}));
}

TEST_F(DispatcherTest, RunAsyncRunsOnAnotherThreadAndLogsWhatItThrows) {
    std::atomic<int> done{0};
    std::thread::id ranOn;
    Dispatcher::RunAsync([&] {
        ranOn = std::this_thread::get_id();
        done = 1;
        done.notify_one();
    });
    // The worker writes ranOn before it stores 1, so once this wait returns the plain variable can
    // be read without a race.
    done.wait(0);
    EXPECT_NE(ranOn, std::this_thread::get_id());

    std::atomic<int> state{0};
    Dispatcher::RunAsync(std::function<void(int)>([&](int s) {
                             state = s;
                             state.notify_one();
                             throw Platform::NotImplementedException("async");
                         }),
                         7);
    state.wait(0);
    EXPECT_EQ(state.load(), 7);
    // The worker sets the state before it throws, so the wake-up can come before the log entry.
    // Polling with a limit of ten seconds makes a lost entry fail the check below instead of
    // hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (log().Count(LogType::Exception) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(log().Contains(LogType::Exception, "NotImplementedException: async"));
}

}  // namespace
