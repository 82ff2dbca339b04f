/*
 * Checks the queue that carries work from other threads to the one that calls Drain. The tests fix
 * its contract: items run in order on the draining thread, Drain returns how many ran, and one
 * call handles only what was queued when it began.
 */
#include "platform/net/CompletionQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Platform::Net {
namespace {

TEST(CompletionQueueTest, DrainRunsWhatWasQueuedInOrderAndLeavesNewWorkForTheNextDrain) {
    CompletionQueue queue;
    std::string ran;
    queue.Push([&] {
        // Pushing from inside a running item is allowed, and c waits although the queue is still
        // being drained.
        ran += "a";
        queue.Push([&] { ran += "c"; });
    });
    queue.Push([&] { ran += "b"; });
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(ran, "ab");
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(ran, "abc");
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(CompletionQueueTest, AThrowingItemLeavesTheRestQueued) {
    CompletionQueue queue;
    std::string ran;
    queue.Push([] { throw std::runtime_error("boom"); });
    queue.Push([&] { ran += "b"; });
    EXPECT_THROW(queue.Drain(), std::runtime_error);
    EXPECT_EQ(ran, "");
    // One and not two: the item that threw is gone and isn't tried again.
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(ran, "b");
}

TEST(CompletionQueueTest, WorkPushedFromOtherThreadsRunsOnTheDrainingThread) {
    CompletionQueue queue;
    // Needs no lock, as the items that write to it run only on this thread.
    std::vector<std::thread::id> ranOn;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 100; ++i) queue.Push([&] { ranOn.push_back(std::this_thread::get_id()); });
        });
    }
    // Draining starts while the workers may still be pushing, so the counts of several calls are
    // added up until all 4 x 100 items have run.
    std::size_t drained = 0;
    while (drained < 400) drained += queue.Drain();
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(ranOn.size(), 400u);
    for (const auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

}  // namespace
}  // namespace Platform::Net
