/*
 * Checks how All and Race combine several promises into one, by settling the inputs by hand in a
 * chosen order and reading the state of the combined promise after each step. All waits for its
 * last resolution or the first rejection and reports progress as a share of the inputs; Race takes
 * over the first settlement, whichever kind it is. Empty input, inputs settled before the call and
 * different container types are covered as well.
 */
#include "promises/Promise.h"

#include "support/PromiseExpectations.h"

#include <gtest/gtest.h>

#include <array>
#include <list>
#include <string>
#include <vector>

namespace {

using namespace OrvaneFramework;
using TestSupport::Error;
using TestSupport::MessageOf;

// Each element gets its own Create call. Filling the vector with copies of one promise would give
// n handles to the same state, and settling one would settle them all.
std::vector<Promise<>> MakePending(int n) {
    std::vector<Promise<>> out;
    for (int i = 0; i < n; ++i) out.push_back(Promise<>::Create());
    return out;
}

TEST(PromiseAllTest, EmptyResolvesAtOnceWithoutProgress) {
    bool progressed = false;
    auto all = Promise<>::All(std::vector<IPromise<>>{}, [&](float) { progressed = true; });
    EXPECT_RESOLVED(all);
    EXPECT_FALSE(progressed);
}

TEST(PromiseAllTest, ReportsResolvedOverTotalAndResolvesWithTheLast) {
    auto inputs = MakePending(3);
    std::vector<float> progress;
    auto all = Promise<>::All(inputs, [&](float v) { progress.push_back(v); });
    // The third input resolves first and still reports 1/3: progress counts resolutions and does
    // not depend on the position of the input.
    inputs[2].Resolve();
    inputs[0].Resolve();
    EXPECT_PENDING(all);
    inputs[1].Resolve();
    EXPECT_EQ(progress, (std::vector<float>{1.0f / 3.0f, 2.0f / 3.0f, 1.0f}));
    EXPECT_RESOLVED(all);
}

TEST(PromiseAllTest, ARejectionRejectsAndLaterResolutionsStillReport) {
    auto inputs = MakePending(3);
    std::vector<float> progress;
    auto all = Promise<>::All(inputs, [&](float v) { progress.push_back(v); });
    std::string message;
    all.Catch([&](const std::exception_ptr& e) { message = MessageOf(e); });
    inputs[0].Resolve();
    inputs[1].Reject(Error("second failed"));
    EXPECT_REJECTED(all);
    EXPECT_EQ(message, "second failed");
    // The counter runs on after the rejection, so this second resolution reports 2/3, while the
    // combined promise keeps its rejected state.
    inputs[2].Resolve();
    EXPECT_EQ(progress, (std::vector<float>{1.0f / 3.0f, 2.0f / 3.0f}));
    EXPECT_REJECTED(all);
}

TEST(PromiseAllTest, InputsSettledBeforehandCountDuringTheCall) {
    {
        SCOPED_TRACE("all resolved");
        std::vector<IPromise<int>> inputs{Promise<int>::Resolved(1), Promise<int>::Resolved(2)};
        // Both inputs are settled already, so the reports 0.5 and 1 arrive before All returns. A
        // listener added to the result afterwards would come too late for the first.
        std::vector<float> progress;
        auto all = Promise<>::All(inputs, [&](float v) { progress.push_back(v); });
        EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
        EXPECT_RESOLVED(all);
    }
    {
        SCOPED_TRACE("one rejected");
        // The first input never settles; the rejection of the second is enough.
        std::array<IPromise<int>, 2> inputs{Promise<int>::Create(), Promise<int>::Rejected(Error("early"))};
        auto all = Promise<>::All(inputs);
        EXPECT_REJECTED(all);
    }
}

TEST(PromiseRaceTest, TheFirstToSettleDecides) {
    struct Case {
        const char* name;
        bool firstResolves;
        PromiseState expected;
    };
    for (const auto& c :
         {Case{"resolution", true, PromiseState::Resolved}, Case{"rejection", false, PromiseState::Rejected}}) {
        SCOPED_TRACE(c.name);
        // The middle input decides, so neither the first nor the last position can win by
        // accident.
        auto inputs = MakePending(3);
        auto race = Promise<>::Race(inputs);
        EXPECT_PENDING(race);
        if (c.firstResolves) {
            inputs[1].Resolve();
        } else {
            inputs[1].Reject(Error("lost"));
        }
        EXPECT_EQ(race.CurrentState(), c.expected);
        // One of the two late settlements contradicts the expected state in either case, so an
        // overwritten result would show.
        inputs[0].Resolve();
        inputs[2].Reject(Error("late"));
        EXPECT_EQ(race.CurrentState(), c.expected);
    }
}

// With no input there is nothing that could settle the race, whereas All over an empty list
// resolves at once.
TEST(PromiseRaceTest, EmptyNeverSettles) {
    auto race = Promise<>::Race(std::vector<IPromise<>>{});
    EXPECT_PENDING(race);
    auto typed = Promise<int>::Race(std::vector<IPromise<int>>{});
    EXPECT_PENDING(typed);
}

TEST(PromiseRaceTest, TypedRaceCarriesTheWinnersValue) {
    auto first = Promise<std::string>::Create();
    auto second = Promise<std::string>::Create();
    auto race = Promise<std::string>::Race(std::list<IPromise<std::string>>{first, second});
    std::string winner;
    race.Done([&](const std::string& v) { winner = v; });
    second.Resolve("second");
    first.Reject(Error("too late"));
    EXPECT_EQ(winner, "second");
    EXPECT_RESOLVED(race);
}

TEST(PromiseRaceTest, ValueLessRaceOverTypedInputs) {
    // The walk passes the pending input, meets the resolved one and settles there; the rejection
    // behind it changes nothing.
    std::vector<IPromise<int>> inputs{Promise<int>::Create(), Promise<int>::Resolved(3),
                                      Promise<int>::Rejected(Error("x"))};
    auto race = Promise<>::Race(inputs);
    EXPECT_RESOLVED(race) << "the first settled input in the walk wins";
}

}  // namespace
