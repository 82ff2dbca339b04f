/*
 * Checks how promise states are reused. Each result type has its own pool; a state whose last
 * handle goes away returns there with a new Id, and on its second return it is freed. The tests
 * follow this through the Id counter and through result types that count their live values. The
 * later ones check that callbacks, and whatever they captured, are let go when a promise settles
 * or is abandoned, and that callbacks may settle or drop the promise they run for.
 */
#include "promises/Promise.h"

#include "support/PromiseExpectations.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace OrvaneFramework;

// Counts the live values of its type: each promise state of this result type holds one.
template <int Tag>
struct Tracked {
    static inline int live = 0;
    Tracked() { ++live; }
    // A declared copy constructor leaves the type without a move constructor, so moved values are
    // counted here too.
    Tracked(const Tracked&) { ++live; }
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --live; }
};

// The Id the next new promise would take.
std::int32_t NextId() { return detail::autoId.load(); }

TEST(PromisePoolTest, NewPromisesOfDifferentTypesTakeConsecutiveIds) {
    // Types local to the test have empty pools, so both promises must be new and take their Ids
    // from the counter instead of bringing one along.
    struct A {};
    struct B {};
    const auto a = Promise<A>::Create();
    const auto b = Promise<B>::Create();
    // Handles of any result type read as the one base interface.
    const IBasePromise* both[] = {&a, &b};
    EXPECT_EQ(both[1]->Id(), both[0]->Id() + 1);
    EXPECT_EQ(both[1]->CurrentState(), PromiseState::Pending);
}

TEST(PromisePoolTest, AReturnedPromiseGetsANewIdOnceAndIsFreedTheSecondTime) {
    using T = Tracked<1>;
    auto first = Promise<T>::Create();
    const auto firstId = first.Id();
    EXPECT_EQ(T::live, 1);

    const auto returnId = NextId();
    // Drops the only handle. The state takes the next Id on its way into the pool, so the counter
    // moves by one although no promise was created.
    first = {};
    EXPECT_EQ(T::live, 1) << "the state waits in its pool";
    EXPECT_EQ(NextId(), returnId + 1);

    auto second = Promise<T>::Create();
    EXPECT_EQ(second.Id(), returnId) << "the pooled state keeps the Id of its return";
    EXPECT_NE(second.Id(), firstId);
    EXPECT_PENDING(second);
    second = {};
    EXPECT_EQ(T::live, 0) << "a state goes back to its pool only once";
}

TEST(PromisePoolTest, ARecycledPromiseStartsOver) {
    struct Value {
        int v = 0;
    };
    auto p = Promise<Value>::Create();
    bool oldCallback = false;
    p.Done([&](const Value&) { oldCallback = true; });
    // Leaves a callback, a progress value and an error in the state, each of which would show
    // below if it survived the return to the pool.
    p.ReportProgress(0.5f);
    p.Reject(TestSupport::Error("old"));
    const auto returnId = NextId();
    p = {};

    auto q = Promise<Value>::Create();
    // Proves that q really has the state p gave back; without this the checks below would say
    // nothing about reuse.
    ASSERT_EQ(q.Id(), returnId);
    EXPECT_PENDING(q);
    float progress = -1;
    int value = -1;
    q.Resolve(Value{});
    // Registered after the resolve, so it gets the last reported progress at once: 0, not the 0.5
    // from the earlier life.
    q.Progress([&](float v) { progress = v; });
    q.Always([&](const Value& v) { value = v.v; });
    EXPECT_FALSE(oldCallback);
    EXPECT_EQ(progress, 0.0f);
    EXPECT_EQ(value, 0);
}

TEST(PromisePoolTest, StartUpFillPutsEightPromisesOnTopOfThePool) {
    const auto first = NextId();
    detail::PromiseStartup::Run();
    EXPECT_EQ(NextId(), first + Promise<>::POOL_CAPACITY);
    // Keeping the handles stops each state from returning before the next one is taken.
    std::vector<Promise<>> taken;
    for (int i = 0; i < Promise<>::POOL_CAPACITY; ++i) taken.push_back(Promise<>::Create());
    for (int i = 0; i < Promise<>::POOL_CAPACITY; ++i) {
        // The pool is a stack: with eight states numbered first to first + 7, the first one taken
        // has first + 7 and the last one has first.
        EXPECT_EQ(taken[static_cast<std::size_t>(i)].Id(), first + Promise<>::POOL_CAPACITY - 1 - i);
    }
    EXPECT_EQ(NextId(), first + Promise<>::POOL_CAPACITY) << "taking from the pool makes no Id";
}

// A callback that holds its own promise must not keep the promise from its pool once it has run.
TEST(PromisePoolTest, CallbacksAreReleasedWhenThePromiseSettles) {
    struct Case {
        const char* name;
        bool reject;
        bool callbackThrows;
    };
    for (const auto& c :
         {Case{"resolved", false, false}, Case{"rejected", true, false}, Case{"callback threw", false, true}}) {
        SCOPED_TRACE(c.name);
        auto p = Promise<>::Create();
        auto capture = std::make_shared<int>(0);
        std::weak_ptr<int> watch = capture;
        const bool throws = c.callbackThrows;
        // Each callback holds a handle to p, a cycle that keeps the state alive until the
        // callbacks are cleared.
        p.Done([p, capture, throws] {
            if (throws) throw std::runtime_error("x");
        });
        p.Progress([p, capture](float) {});
        p.Catch([p, capture](const std::exception_ptr&) {});
        // From here only the three callbacks own the value, so the weak pointer expires only when
        // all of them are destroyed, including those that did not run.
        capture.reset();
        if (c.reject) {
            p.Reject(TestSupport::Error("no"));
        } else if (c.callbackThrows) {
            // The exception reaches the caller of Resolve, and the callbacks must be released on
            // this path as well.
            EXPECT_THROW(p.Resolve(), std::runtime_error);
        } else {
            p.Resolve();
        }
        EXPECT_TRUE(watch.expired());
    }
}

// A pending operation whose producer gives up: nothing but handles holds a state, so the source, the promise its
// Then made and everything their callbacks captured go, although nothing settled.
TEST(PromisePoolTest, AnAbandonedPendingChainGoesBackToItsPoolsWithWhatItsCallbacksHeld) {
    using T = Tracked<3>;
    auto capture = std::make_shared<int>(0);
    std::weak_ptr<int> watch = capture;
    {
        auto source = Promise<T>::Create();
        auto next = source.Then([capture](const T&) {});
        next.Done([capture] {});
        next.Catch([capture](const std::exception_ptr&) {});
        // Only the callbacks of source and next own the value now. Leaving the block drops both
        // handles, which has to clear the callbacks without running them.
        capture.reset();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(T::live, 1) << "the source's state waits in its pool";
}

TEST(PromisePoolTest, APromiseSettledFromItsOwnProgressCallbackFinishesTheWalk) {
    auto p = Promise<>::Create();
    std::vector<std::string> calls;
    p.Progress([p, &calls](float) {
        calls.push_back("first");
        // Settles in the middle of the progress walk. The done callback runs inside this call, and
        // the walk then goes on to the second listener, so releasing the callbacks must not pull
        // the list from under it.
        p.Resolve();
    });
    p.Progress([&calls](float) { calls.push_back("second"); });
    p.Done([&calls] { calls.push_back("done"); });
    p.ReportProgress(1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "done", "second"}));
}

TEST(PromisePoolTest, ACallbackMayDropTheHandleItWasReachedThrough) {
    using T = Tracked<2>;
    auto held = std::make_unique<Promise<T>>(Promise<T>::Create());
    int calls = 0;
    held->Done([&](const T&) {
        // Destroys the very handle on which Resolve is running, and the only one. The state has to
        // outlive the walk for the second callback to be reached, which the count of 2 shows.
        held.reset();
        ++calls;
    });
    held->Done([&](const T&) { ++calls; });
    held->Resolve(T{});
    EXPECT_EQ(calls, 2);
}

}  // namespace
