/*
 * Checks that a settled promise refuses a second settlement or a progress report: no callback
 * runs, state and result stay, and exactly one error line is logged. Each table row names the two
 * steps and the line expected, and Check plays it on a fresh promise, with or without a value.
 */
#include "promises/Promise.h"

#include "support/HeadlessEngine.h"
#include "support/PromiseExpectations.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace OrvaneFramework;
using Platform::LogType;
using TestSupport::Error;

class PromiseSettleTwiceTest : public Platform::Testing::EngineTest {};

enum class Step { Resolve, Reject, Progress };

struct Case {
    bool typed;
    Step first;
    Step second;
    const char* line;
};

// The whole line is compared, so the wording matters: for typed promises the progress lines have
// no colon after "state", unlike those of the value-less ones.
const Case kCases[] = {
    {false, Step::Resolve, Step::Resolve, "Trying to relolve promise with state: Resolved"},
    {false, Step::Resolve, Step::Reject, "Trying to reject promise with state: Resolved"},
    {false, Step::Reject, Step::Resolve, "Trying to relolve promise with state: Rejected"},
    {false, Step::Reject, Step::Reject, "Trying to reject promise with state: Rejected"},
    {false, Step::Reject, Step::Progress, "Trying to report progress on promise with state: Rejected"},
    {false, Step::Resolve, Step::Progress, "Trying to report progress on promise with state: Resolved"},
    {true, Step::Resolve, Step::Resolve, "Trying to relolve promise with state: Resolved"},
    {true, Step::Resolve, Step::Reject, "Trying to reject promise with state: Resolved"},
    {true, Step::Reject, Step::Resolve, "Trying to relolve promise with state: Rejected"},
    {true, Step::Reject, Step::Reject, "Trying to reject promise with state: Rejected"},
    {true, Step::Reject, Step::Progress, "Trying to report progress on promise with state Rejected"},
    {true, Step::Resolve, Step::Progress, "Trying to report progress on promise with state Resolved"},
};

template <class T>
void Check(const Case& c, Platform::LogCapture& log) {
    SCOPED_TRACE(c.line);
    // The log is shared by all rows, and the last check expects this row's line alone.
    log.Clear();
    auto p = Promise<T>::Create();
    int callbacks = 0;
    int value = 0;
    // Takes any number of arguments, so one lambda serves both types: for void the fold is empty
    // and value stays 0.
    p.Done([&](const auto&... v) {
        ++callbacks;
        ((value = v), ...);
    });
    p.Catch([&](const std::exception_ptr&) { ++callbacks; });
    auto apply = [&](Step step) {
        switch (step) {
            case Step::Resolve:
                if constexpr (std::is_void_v<T>) {
                    p.Resolve();
                } else {
                    // The first resolve passes 1 and a second one would pass 2, since a callback
                    // has run by then. That is how the check on value can tell which result was
                    // kept.
                    p.Resolve(callbacks + 1);
                }
                break;
            case Step::Reject: p.Reject(Error("refused")); break;
            case Step::Progress: p.ReportProgress(0.5f); break;
        }
    };
    apply(c.first);
    const auto settled = p.CurrentState();
    // Either Done or Catch has run, never both. If the first step went wrong, the rest of the row
    // would have no meaning, so the check stops here.
    ASSERT_EQ(callbacks, 1);
    apply(c.second);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(p.CurrentState(), settled);
    if (c.first == Step::Resolve && !std::is_void_v<T>) {
        EXPECT_EQ(value, 1) << "the first result stays";
    }
    EXPECT_EQ(log.Messages(LogType::Error), (std::vector<std::string>{c.line}));
}

TEST_F(PromiseSettleTwiceTest, ASecondSettlementIsRefusedWithItsErrorLine) {
    for (const auto& c : kCases) {
        if (c.typed) {
            Check<int>(c, log());
        } else {
            Check<void>(c, log());
        }
    }
}

}  // namespace
