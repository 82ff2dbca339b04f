/*
 * Checks the contract of a value cell that tells its watchers about each set. Most cases register
 * handlers from a Watcher, set the value and compare the recorded call strings, so both the order
 * of calls and their arguments are pinned down. Later cases cover handlers that throw, handlers
 * that add other handlers while being run, and registration from other threads during sets. The
 * last one fixes equality, hash numbers and text form.
 */
#include "promises/StatefulEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace OrvaneFramework;

// Builds handlers that append "name(args)" to one shared list, so calls of both kinds can be
// compared in order. The handlers keep a pointer to this object and the bare name pointer: the
// watcher must stay in place while the cell can still call it, and names should be literals.
struct Watcher {
    std::vector<std::string> calls;

    ValueHanlder<int> Value(const char* name) {
        return [this, name](int v) { calls.push_back(std::string(name) + "(" + std::to_string(v) + ")"); };
    }
    ValueDeltaHadnler<int> Delta(const char* name) {
        return [this, name](int a, int b) {
            calls.push_back(std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) + ")");
        };
    }
};

TEST(StatefulEventTest, ANewCellHoldsItsDefaultAndHasNotifiedNobody) {
    StatefulEvent<int> cell(5);
    Watcher w;
    cell.AddOnValueChanged(w.Value("A"));
    cell.AddOnValueChangedDelta(w.Delta("C"));
    EXPECT_EQ(cell.Value(), 5);
    EXPECT_TRUE(w.calls.empty());
    EXPECT_EQ(StatefulEvent<int>().Value(), 0);
}

TEST(StatefulEventTest, SetValueNotifiesValueHandlersThenDeltaHandlersWithoutAnEqualityTest) {
    struct Case {
        int from;
        int to;
        std::vector<std::string> calls;
    };
    // The second case sets 5 over 5 and still expects all three calls, since a set is announced
    // even when the value is the same.
    for (const auto& c : {Case{5, 7, {"A(7)", "B(7)", "C(5,7)"}}, Case{5, 5, {"A(5)", "B(5)", "C(5,5)"}}}) {
        StatefulEvent<int> cell(c.from);
        Watcher w;
        // The delta handler is registered first but expected last: the kind of handler decides the
        // order, and registration order counts only within a kind.
        cell.AddOnValueChangedDelta(w.Delta("C"));
        cell.AddOnValueChanged(w.Value("A"));
        cell.AddOnValueChanged(w.Value("B"));
        cell.SetValue(c.to);
        EXPECT_EQ(w.calls, c.calls);
        EXPECT_EQ(cell.Value(), c.to);
    }
}

TEST(StatefulEventTest, SetValueWithoutNotifyCallsNobodyAndBecomesTheNextOldValue) {
    StatefulEvent<int> cell(5);
    Watcher w;
    cell.AddOnValueChanged(w.Value("A"));
    cell.AddOnValueChangedDelta(w.Delta("C"));
    cell.SetValueWithoutNotify(9);
    EXPECT_EQ(cell.Value(), 9);
    EXPECT_TRUE(w.calls.empty());
    // The silent 9 is the old value reported here, not the 5 that the handlers could last have
    // known.
    cell.SetValue(10);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"A(10)", "C(9,10)"}));
}

TEST(StatefulEventTest, AHandlerAddedTwiceRunsTwiceAndEachRemovalTakesOneAddition) {
    StatefulEvent<int> cell;
    Watcher w;
    const auto first = cell.AddOnValueChanged(w.Value("A"));
    cell.AddOnValueChanged(w.Value("A"));
    const auto delta = cell.AddOnValueChangedDelta(w.Delta("C"));
    cell.SetValue(1);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"A(1)", "A(1)", "C(0,1)"}));

    w.calls.clear();
    // One of the two equal additions goes and the other stays, so the next set gives a single
    // "A(2)".
    EXPECT_TRUE(cell.RemoveOnValueChanged(first));
    EXPECT_TRUE(cell.RemoveOnValueChangedDelta(delta));
    EXPECT_FALSE(cell.RemoveOnValueChangedDelta(delta)) << "removing what is not there changes nothing";
    cell.SetValue(2);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"A(2)"}));
}

TEST(StatefulEventTest, AThrowingHandlerStopsTheRestButTheValueStays) {
    StatefulEvent<int> cell(5);
    Watcher w;
    cell.AddOnValueChanged([](int) { throw std::runtime_error("A"); });
    cell.AddOnValueChanged(w.Value("B"));
    cell.AddOnValueChangedDelta(w.Delta("C"));
    EXPECT_THROW(cell.SetValue(7), std::runtime_error);
    EXPECT_TRUE(w.calls.empty());
    // The new value is stored before the handlers run, so an exception from one of them does not
    // roll it back.
    EXPECT_EQ(cell.Value(), 7);
}

TEST(StatefulEventTest, ChangesMadeByAValueHandlerCountForTheDeltaHandlersOfTheSameSet) {
    StatefulEvent<int> cell;
    Watcher w;
    bool added = false;
    cell.AddOnValueChanged([&](int) {
        // Without this guard every set would register two more handlers and the second set's calls
        // would not match.
        if (added) return;
        added = true;
        cell.AddOnValueChanged(w.Value("late value"));
        cell.AddOnValueChangedDelta(w.Delta("late delta"));
    });
    cell.SetValue(1);
    // The value handlers being run are those present when the set began, so "late value" waits for
    // the next set. The delta handlers are looked up after the value handlers finish, so "late
    // delta" already runs.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"late delta(0,1)"}));
    w.calls.clear();
    cell.SetValue(2);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"late value(2)", "late delta(1,2)"}));
}

TEST(StatefulEventTest, WatchersSeeTheInterfaceOnly) {
    StatefulEvent<bool> owned(false);
    IStatefulEvent<bool>& watched = owned;
    bool seen = false;
    watched.AddOnValueChanged([&](bool v) { seen = v; });
    owned.SetValue(true);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(watched.Value());
}

// Run under ThreadSanitizer too: the lists that watchers on other threads replace are the ones SetValue raises.
TEST(StatefulEventTest, WatchersComeAndGoOnOtherThreadsWhileTheOwnerSetsTheValue) {
    StatefulEvent<int> cell;
    // A plain int is enough, because only this thread calls SetValue and handlers run inside that
    // call.
    int seen = 0;
    cell.AddOnValueChanged([&](int v) { seen = v; });
    constexpr int kWatchers = 3;
    constexpr int kRounds = 300;
    std::atomic<int> finished{0};
    std::vector<std::thread> watchers;
    for (int t = 0; t < kWatchers; ++t) {
        watchers.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                const auto value = cell.AddOnValueChanged([](int) {});
                const auto delta = cell.AddOnValueChangedDelta([](int, int) {});
                // Each thread must find its own registration again, even though the others change
                // the same lists in between; a lost update would make a removal return false.
                EXPECT_TRUE(cell.RemoveOnValueChanged(value));
                EXPECT_TRUE(cell.RemoveOnValueChangedDelta(delta));
            }
            ++finished;
        });
    }
    // Sets go on until all watchers have finished, and for at least 100 rounds, so that they
    // overlap with the registrations. The count doubles as the value, which makes the last one
    // easy to check after the joins.
    int sets = 0;
    while (finished < kWatchers || sets < 100) cell.SetValue(++sets);
    for (auto& watcher : watchers) watcher.join();
    EXPECT_EQ(seen, sets);
    EXPECT_EQ(cell.Value(), sets);
}

TEST(StatefulEventTest, EqualityHashAndText) {
    StatefulEvent<int> a(3), b(3), c(4);
    StatefulEvent<bool> no(false);
    StatefulEvent<std::int64_t> zero(0);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c));
    EXPECT_FALSE(no.Equals(zero)) << "cells of different types are never equal";
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());

    // The hash is the value's own hash plus a fixed number, in 32-bit arithmetic.
    EXPECT_EQ(a.GetHashCode(), 3 - 1937169414);
    EXPECT_EQ(StatefulEvent<bool>(true).GetHashCode(), 1 - 1937169414);
    // -2147483648 - 1937169414 is -4084653062, and adding 2^32 gives 210314234.
    EXPECT_EQ(StatefulEvent<int>(-2147483647 - 1).GetHashCode(), 210314234) << "the sum wraps";
    // A 64-bit value folds its halves together: high 1 and low 6 give 7.
    EXPECT_EQ(StatefulEvent<std::int64_t>((std::int64_t{1} << 32) + 6).GetHashCode(), 7 - 1937169414);
    // A null pointer adds 0 and leaves the fixed number alone.
    EXPECT_EQ(StatefulEvent<const char*>(nullptr).GetHashCode(), -1937169414);

    EXPECT_EQ(no.ToString(), "False");
    EXPECT_EQ(StatefulEvent<bool>(true).ToString(), "True");
    EXPECT_EQ(StatefulEvent<std::int64_t>(-42).ToString(), "-42");
}

}  // namespace
