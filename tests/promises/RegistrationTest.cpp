/*
 * Checks what a callback receives depending on when it is registered and how the promise settles.
 * A table lists the expected calls for each operation in each situation, and Check plays every row
 * for a value-less and for an int promise, with Subject supplying what differs between the two.
 * The single tests after it cover order, repeated progress, registration during a walk, exceptions
 * and empty callbacks.
 */
#include "promises/Promise.h"

#include "support/PromiseExpectations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace OrvaneFramework;
using TestSupport::Error;
using TestSupport::MessageOf;

enum class Op { Done, Progress, Catch, Always };
// In the first two the callback is registered before the settlement, in the other two after it.
enum class When { PendingThenResolved, PendingThenRejected, AfterResolved, AfterRejected };

// Expected calls; "=R" stands for the result (5, or nothing for a value-less promise), "=D" for the default
// value (0, or nothing).
struct Case {
    Op op;
    When when;
    std::vector<std::string> calls;
};

// Late registrations run at once if their outcome fits: Done gets the result, Catch the error,
// Progress the last value reported before a resolve. After a rejection Progress gets nothing,
// while Always still runs, with the default value.
const Case kCases[] = {
    {Op::Done, When::PendingThenResolved, {"done=R"}},
    {Op::Done, When::PendingThenRejected, {}},
    {Op::Done, When::AfterResolved, {"done=R"}},
    {Op::Done, When::AfterRejected, {}},
    {Op::Progress, When::PendingThenResolved, {"progress 0.5"}},
    {Op::Progress, When::PendingThenRejected, {"progress 0.5"}},
    {Op::Progress, When::AfterResolved, {"progress 0.75"}},
    {Op::Progress, When::AfterRejected, {}},
    {Op::Catch, When::PendingThenResolved, {}},
    {Op::Catch, When::PendingThenRejected, {"catch boom"}},
    {Op::Catch, When::AfterResolved, {}},
    {Op::Catch, When::AfterRejected, {"catch boom"}},
    {Op::Always, When::PendingThenResolved, {"always=R"}},
    {Op::Always, When::PendingThenRejected, {"always=D"}},
    {Op::Always, When::AfterResolved, {"always=R"}},
    {Op::Always, When::AfterRejected, {"always=D"}},
};

// Has no general definition, so a check for a result type without its own specialisation does not
// compile.
template <class T>
struct Subject;

template <>
struct Subject<void> {
    // Without a value the placeholder is replaced by nothing: "done=R" becomes "done".
    static std::string Result() { return ""; }
    static std::string Default() { return ""; }
    static void Resolve(const Promise<>& p) { p.Resolve(); }
    // The callbacks capture the caller's vector through the reference parameter, so they stay
    // valid after Register returns, as long as that vector lives.
    static void Register(const IPromise<>& p, Op op, std::vector<std::string>& calls) {
        switch (op) {
            case Op::Done: p.Done([&] { calls.push_back("done"); }); break;
            case Op::Progress: p.Progress([&](float v) { calls.push_back("progress " + Text(v)); }); break;
            case Op::Catch:
                p.Catch([&](const std::exception_ptr& e) { calls.push_back("catch " + MessageOf(e)); });
                break;
            case Op::Always: p.Always([&] { calls.push_back("always"); }); break;
        }
    }
    // std::to_string would give "0.500000". Comparing with == is exact here, since 0.5 and 0.75
    // have exact float values.
    static std::string Text(float v) { return v == 0.5f ? "0.5" : v == 0.75f ? "0.75" : std::to_string(v); }
};

template <>
struct Subject<int> {
    // The leading space belongs to the text, so that "done=R" becomes "done 5", just as the
    // callback writes it.
    static std::string Result() { return " 5"; }
    static std::string Default() { return " 0"; }
    static void Resolve(const Promise<int>& p) { p.Resolve(5); }
    static void Register(const IPromise<int>& p, Op op, std::vector<std::string>& calls) {
        switch (op) {
            case Op::Done: p.Done([&](int v) { calls.push_back("done " + std::to_string(v)); }); break;
            case Op::Progress:
                p.Progress([&](float v) { calls.push_back("progress " + Subject<void>::Text(v)); });
                break;
            case Op::Catch:
                p.Catch([&](const std::exception_ptr& e) { calls.push_back("catch " + MessageOf(e)); });
                break;
            case Op::Always: p.Always([&](int v) { calls.push_back("always " + std::to_string(v)); }); break;
        }
    }
};

template <class T>
std::vector<std::string> Expected(const Case& c) {
    std::vector<std::string> out;
    // Works on a copy, because the table is shared by both result types. For a late Always on a
    // rejected promise, "always=D" becomes "always 0" for int and "always" for void.
    for (auto call : c.calls) {
        if (auto at = call.find("=R"); at != std::string::npos) call.replace(at, 2, Subject<T>::Result());
        if (auto at = call.find("=D"); at != std::string::npos) call.replace(at, 2, Subject<T>::Default());
        out.push_back(call);
    }
    return out;
}

template <class T>
void Check(const Case& c) {
    SCOPED_TRACE(testing::Message() << "op " << static_cast<int>(c.op) << ", when " << static_cast<int>(c.when));
    auto p = Promise<T>::Create();
    std::vector<std::string> calls;
    const bool before = c.when == When::PendingThenResolved || c.when == When::PendingThenRejected;
    const bool resolves = c.when == When::PendingThenResolved || c.when == When::AfterResolved;
    // Rejecting is the same call for both types; only resolving needs a value and goes through
    // Subject.
    auto settle = [&] {
        if (resolves) {
            Subject<T>::Resolve(p);
        } else {
            p.Reject(Error("boom"));
        }
    };
    if (before) {
        Subject<T>::Register(p, c.op, calls);
        EXPECT_TRUE(calls.empty()) << "a registration on a pending promise runs nothing";
        // Reported before the settlement, because a settled promise refuses reports.
        p.ReportProgress(0.5f);
        settle();
    } else {
        // Nobody listens yet. The promise keeps the value, and a Progress callback registered
        // after the resolve receives it. It differs from the 0.5 above, so the two paths cannot be
        // mixed up.
        p.ReportProgress(0.75f);
        settle();
        Subject<T>::Register(p, c.op, calls);
    }
    EXPECT_EQ(calls, Expected<T>(c));
}

TEST(PromiseRegistrationTest, EachOperationInEachState) {
    for (const auto& c : kCases) {
        // 16 rows for two types make 32 runs, each with a fresh promise.
        Check<void>(c);
        Check<int>(c);
    }
}

TEST(PromiseRegistrationTest, LateProgressOnAPromiseResolvedWithoutReportsGetsZero) {
    auto p = Promise<>::Create();
    p.Resolve();
    // Starts at a value the promise would not deliver, so that 0 proves the callback ran.
    float got = -1;
    p.Progress([&](float v) { got = v; });
    EXPECT_EQ(got, 0.0f);
}

TEST(PromiseRegistrationTest, CallbacksRunInRegistrationOrderAndRegisteredResultIsKept) {
    auto p = Promise<std::string>::Create();
    std::vector<std::string> calls;
    p.Done([&](const std::string& v) { calls.push_back("a " + v); });
    // Done and Always share one order: this one runs between the two Done callbacks, not after
    // them.
    p.Always([&](const std::string& v) { calls.push_back("b " + v); });
    p.Done([&](const std::string& v) { calls.push_back("c " + v); });
    p.Resolve("x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a x", "b x", "c x"}));
    EXPECT_RESOLVED(p);
}

TEST(PromiseRegistrationTest, ProgressReportsRunEveryTimeWhilePending) {
    auto p = Promise<>::Create();
    std::vector<float> reports;
    p.Progress([&](float v) { reports.push_back(v); });
    // Values are passed on as they come: not limited to 0 to 1 and not required to rise.
    p.ReportProgress(2.0f);
    p.ReportProgress(-1.0f);
    p.ReportProgress(0.25f);
    EXPECT_EQ(reports, (std::vector<float>{2.0f, -1.0f, 0.25f}));
}

TEST(PromiseRegistrationTest, ACallbackThatRegistersWhileProgressRunsIsCalledInTheSameWalk) {
    auto p = Promise<>::Create();
    std::vector<std::string> calls;
    p.Progress([&](float) {
        calls.push_back("first");
        // Only the first call adds listeners; the guard keeps a further call from adding more.
        if (calls.size() == 1) {
            // Four additions make the list grow while it is being walked, so the walk must neither
            // hold on to old storage nor fix the count beforehand.
            for (int i = 0; i < 4; ++i)
                p.Progress([&calls, i](float) { calls.push_back("added " + std::to_string(i)); });
        }
    });
    p.ReportProgress(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added 0", "added 1", "added 2", "added 3"}));
}

TEST(PromiseRegistrationTest, ACallbackThatThrowsLeavesTheSettlingCallAndStopsTheRest) {
    auto p = Promise<int>::Create();
    bool later = false;
    p.Done([](int) { throw std::runtime_error("from callback"); });
    p.Done([&](int) { later = true; });
    // The promise is marked resolved before its callbacks run, so it stays resolved although the
    // exception leaves Resolve and the second callback is skipped.
    EXPECT_THROW(p.Resolve(1), std::runtime_error);
    EXPECT_FALSE(later);
    EXPECT_RESOLVED(p);
}

TEST(PromiseRegistrationTest, EmptyCallbacksAreIgnored) {
    auto p = Promise<>::Create();
    // Calling an empty std::function throws std::bad_function_call, so each one has to be left
    // out, both when it is registered before the rejection and when Always would run it at once
    // afterwards.
    std::function<void()> none;
    std::function<void(const std::exception_ptr&)> noCatch;
    p.Done(none);
    p.Always(none);
    p.Catch(noCatch);
    p.Reject(Error("x"));
    p.Done(none);
    p.Always(none);
    EXPECT_REJECTED(p);
}

}  // namespace
