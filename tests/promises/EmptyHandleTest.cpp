/*
 * Checks that using a handle without a promise ends the process with a fixed message in debug
 * builds, for an empty handle and for one moved from. Each operation runs in a death test's child
 * process.
 */
#include "promises/Promise.h"

#include "support/PromiseExpectations.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using namespace OrvaneFramework;

// Handles that refer to no promise: the empty one and the one moved from.
struct Handles {
    IPromise<> empty;
    Promise<int> movedFrom = Promise<int>::Create();
    // Must stay below movedFrom: members are initialised in the order of declaration, and this one
    // empties the other.
    Promise<int> taker = std::move(movedFrom);
};

TEST(PromiseEmptyHandleDeathTest, EveryOperationOfAHandleWithoutPromiseStopsWithAClearMessage) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check is an assertion of debug builds";
#else
    // This style starts the test program anew for each death, instead of going on in a fork of the
    // running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        std::function<void(Handles&)> use;
    };
    const Case cases[] = {
        {"Id", [](Handles& h) { (void)h.empty.Id(); }},
        {"CurrentState", [](Handles& h) { (void)h.movedFrom.CurrentState(); }},
        {"Done", [](Handles& h) { h.empty.Done([] {}); }},
        {"Catch", [](Handles& h) { h.movedFrom.Catch([](const std::exception_ptr&) {}); }},
        {"Then", [](Handles& h) { h.empty.Then(); }},
        {"Resolve", [](Handles& h) { h.movedFrom.Resolve(1); }},
        {"ReportProgress", [](Handles& h) { h.movedFrom.ReportProgress(0.5f); }},
    };
    for (const Case& c : cases) {
        Handles handles;
        // Testing a handle for a promise is allowed on an empty one and does not stop the program.
        EXPECT_FALSE(handles.empty);
        EXPECT_FALSE(handles.movedFrom);
        EXPECT_DEATH(c.use(handles), "empty promise handle") << c.name;
        EXPECT_PENDING(handles.taker);
    }
#endif
}

}  // namespace
