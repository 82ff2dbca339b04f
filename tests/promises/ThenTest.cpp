/*
 * Pins down how a promise returned by Then follows its source. Each case makes a source, chains on
 * it, settles the source before or after chaining, and checks the order of callbacks and the final
 * state of the chained promise. Progress, success and rejection are covered with and without
 * callbacks, then a throwing callback, a callback that releases its own source, and a long chain.
 * Everything runs synchronously within Then, Resolve or Reject, so no frames are needed.
 */
#include "promises/Promise.h"

#include "support/PromiseExpectations.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace OrvaneFramework;
using TestSupport::Error;

// Records the chained promise's callbacks beside onSuccess and onError.
struct Chain {
    std::vector<std::string> calls;

    // The callbacks write into this object's list, so it has to outlive the watched promise's
    // settling. Progress is cut to three characters: 0.5 prints as "0.500000" and is kept as
    // "0.5".
    void Watch(const IPromise<>& next) {
        next.Progress([this](float v) { calls.push_back("next progress " + std::to_string(v).substr(0, 3)); });
        next.Done([this] { calls.push_back("next resolved"); });
        next.Catch([this](const std::exception_ptr&) { calls.push_back("next rejected"); });
    }
};

TEST(PromiseThenTest, ProgressThenSuccessThenTheChainedPromise) {
    const std::vector<std::string> expected{"next progress 0.5", "success 7", "next resolved"};
    {
        SCOPED_TRACE("pending source");
        auto source = Promise<int>::Create();
        Chain chain;
        auto next = source.Then([&](int v) { chain.calls.push_back("success " + std::to_string(v)); });
        // Watching starts while the source is pending, so the list shows the real order: the
        // success callback runs before the chained promise resolves.
        chain.Watch(next);
        source.ReportProgress(0.5f);
        source.Resolve(7);
        EXPECT_EQ(chain.calls, expected);
        EXPECT_RESOLVED(next);
    }
    {
        SCOPED_TRACE("resolved source: all during Then");
        auto source = Promise<int>::Create();
        source.ReportProgress(0.5f);
        source.Resolve(7);
        std::vector<std::string> calls;
        auto next = source.Then([&](int v) { calls.push_back("success " + std::to_string(v)); });
        // With a settled source the callback has already run by the time Then returns, so the
        // check needs no further step.
        EXPECT_EQ(calls, (std::vector<std::string>{"success 7"}));
        EXPECT_RESOLVED(next);
        // The -1 can only be replaced by a call. Getting 0.5 shows that the source's last progress
        // was handed on to the chained promise, and that a handler registered after settling is
        // still told of it.
        float progress = -1;
        next.Progress([&](float v) { progress = v; });
        EXPECT_EQ(progress, 0.5f);
    }
}

TEST(PromiseThenTest, OnErrorRunsThenTheChainedPromiseIsRejectedWithTheSameException) {
    for (const bool settledFirst : {false, true}) {
        SCOPED_TRACE(settledFirst ? "rejected source" : "pending source");
        auto source = Promise<>::Create();
        const auto error = Error("bad");
        // Settled first, the source runs the error callback inside Then, before Catch is even
        // registered. Both routes must give the same order.
        if (settledFirst) source.Reject(error);
        std::vector<std::string> calls;
        auto next = source.Then(
            [&] { calls.push_back("success"); },
            [&](const std::exception_ptr& e) { calls.push_back(e == error ? "error same" : "error other"); });
        std::exception_ptr got;
        next.Catch([&](const std::exception_ptr& e) {
            got = e;
            calls.push_back("next rejected");
        });
        if (!settledFirst) source.Reject(error);
        EXPECT_EQ(calls, (std::vector<std::string>{"error same", "next rejected"}));
        // Exception pointers compare by the object they refer to, so this demands the very same
        // exception, not one with an equal message.
        EXPECT_EQ(got, error);
        EXPECT_REJECTED(next);
    }
}

TEST(PromiseThenTest, WithoutCallbacksTheChainedPromiseFollowsItsSource) {
    auto resolving = Promise<std::string>::Create();
    auto followed = resolving.Then();
    float progress = 0;
    followed.Progress([&](float v) { progress = v; });
    resolving.ReportProgress(0.5f);
    EXPECT_EQ(progress, 0.5f);
    EXPECT_PENDING(followed);
    resolving.Resolve("done");
    EXPECT_RESOLVED(followed);

    auto rejecting = Promise<std::string>::Create();
    // Explicit null callbacks behave like leaving them out: the rejection passes straight through.
    auto rejected = rejecting.Then(nullptr, nullptr);
    const auto error = Error("no");
    std::exception_ptr got;
    rejected.Catch([&](const std::exception_ptr& e) { got = e; });
    rejecting.Reject(error);
    EXPECT_EQ(got, error);
}

TEST(PromiseThenTest, OnlyOnErrorGiven) {
    auto source = Promise<>::Create();
    bool error = false;
    // A missing success callback does not hold up the chain; the chained promise still resolves
    // with its source.
    auto next = source.Then(nullptr, [&](const std::exception_ptr&) { error = true; });
    source.Resolve();
    EXPECT_FALSE(error);
    EXPECT_RESOLVED(next);
}

TEST(PromiseThenTest, AThrowingOnSuccessReachesTheSettlerAndLeavesTheChainPending) {
    auto source = Promise<>::Create();
    // The exception leaves through Resolve, past the step that would have resolved the chained
    // promise, so that one stays pending. Callbacks registered later on the source are skipped
    // too, yet the source itself already counts as resolved.
    auto next = source.Then([] { throw std::runtime_error("inside"); });
    bool later = false;
    source.Done([&] { later = true; });
    EXPECT_THROW(source.Resolve(), std::runtime_error);
    EXPECT_FALSE(later);
    EXPECT_RESOLVED(source);
    EXPECT_PENDING(next);
}

// A cached answer kept in a member handle, cleared by the success callback of its own Then.
TEST(PromiseThenTest, AnOnSuccessThatDropsTheSettledSourcesLastHandleLeavesThePoolClean) {
    struct Cache {
        IPromise<> answer = Promise<>::Resolved();
    } cache;
    bool succeeded = false;
    // The promise is already resolved, so the callback runs inside this Then and empties the very
    // handle that Then was called on. The state must survive until Then has finished with it.
    cache.answer.Then([&] {
        succeeded = true;
        cache.answer = {};
    });
    EXPECT_TRUE(succeeded);

    // Neither fresh promise carries a registration of that Then, whichever pooled states they reuse.
    auto first = Promise<>::Create();
    // Two are created so that both the source's state and the chained promise's state can come
    // back from the pool.
    auto second = Promise<>::Create();
    EXPECT_PENDING(first);
    EXPECT_PENDING(second);
    std::vector<std::string> calls;
    first.Done([&] { calls.push_back("first done"); });
    second.Done([&] { calls.push_back("second done"); });
    // Rejecting one and resolving the other gives each a different ending: a leftover registration
    // would show up as an extra call or a wrong state.
    first.Reject(Error("first"));
    second.Resolve();
    EXPECT_REJECTED(first);
    EXPECT_EQ(calls, std::vector<std::string>{"second done"});
}

TEST(PromiseThenTest, ALongChainResolvesLinkByLink) {
    auto source = Promise<>::Create();
    IPromise<> last = source;
    std::vector<int> order;
    // Overwriting the handle drops each middle link, so the links live on only through the
    // registrations that lead from the source to the last one.
    for (int i = 0; i < 64; ++i) last = last.Then([&order, i] { order.push_back(i); });
    source.Resolve();
    ASSERT_EQ(order.size(), 64u);
    // Each link settles only after its own callback, so the numbers come out as 0, 1, 2 and so on
    // up to 63.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_RESOLVED(last);
}

}  // namespace
