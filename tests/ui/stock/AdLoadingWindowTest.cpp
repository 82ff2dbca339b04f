/*
 * Drives the window that keeps asking for a rewarded advert until one is watched, cancelled or
 * given up on. The fake ads service either answers from a script or, when the script is empty,
 * keeps requests in a queue for the test to answer. The tests then compare the number of requests,
 * the promise Show returned, the window and the error box.
 */
#include "ui/stock/AdLoadingWindow.h"

#include <optional>

#include "StockTestSupport.h"
#include "platform/engine/Time.h"
#include "support/PromiseExpectations.h"
#include "ui/stock/PopUpWindow.h"

namespace StockTesting {
namespace {

using Result = RewardedShowResult;

class AdLoadingWindowTest : public StockTest {
protected:
    // Open takes the attempts first and the delay second, while Args lists them the other way
    // round.
    IPromise<bool> Open(int attempts = 5, float delay = 2) {
        return windows().Show<AdLoadingWindow, AdLoadingWindow::Args, bool>({"spin", delay, attempts, &ads()});
    }
    AdLoadingWindow& window() { return Get<AdLoadingWindow>(); }
    // The value of a settled result, or nothing while it is pending.
    static std::optional<bool> ValueOf(const IPromise<bool>& result) {
        std::optional<bool> value;
        result.Done([&](bool watched) { value = watched; });
        return value;
    }
    bool ErrorShown() {
        return Get<PopUpWindow>().IsShown() &&
               Get<PopUpWindow>().messageText->text() == local().GetText("generic_error");
    }
};

TEST_F(AdLoadingWindowTest, TriesUntilAnAnswerEndsItAndAnswersWhetherTheAdvertWasWatched) {
    // The attempts count retries after the first try, so attempts = 5 allows six tries, 1 allows
    // two and 0 allows one. Running out of them answers false with the error box; a cancelled
    // advert answers false without it.
    struct Case {
        const char* name;
        int attempts;
        std::deque<Result> script;
        bool watched;
        bool error;
    };
    const Case cases[] = {
        {"ready at once", 5, {Result::Success}, true, false},
        {"ready after a retry", 5, {Result::NotReady, Result::Success}, true, false},
        {"never ready", 5, std::deque<Result>(6, Result::NotReady), false, true},
        {"failed shows", 1, {Result::Error, Result::Error}, false, true},
        {"one try only", 0, {Result::NotReady}, false, true},
        {"cancelled on the third try", 5, {Result::NotReady, Result::Error, Result::Canceled}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads().calls.clear();
        ads().script = c.script;
        const IPromise<bool> result = Open(c.attempts);
        // Time for the window to appear plus 16 steps for each scripted answer: 22 steps for one
        // answer, 102 for six.
        Step(6 + 16 * static_cast<int>(c.script.size()));
        EXPECT_EQ(ads().calls, Strings(c.script.size(), "spin"));
        EXPECT_EQ(ValueOf(result), c.watched);
        Settle();
        EXPECT_FALSE(window().IsShown());
        EXPECT_EQ(ErrorShown(), c.error);
        // No try after the last answer.
        EXPECT_TRUE(ads().pending.empty());
        // All cases share one application, so the window and any error box must be gone before the
        // next case starts.
        windows().HideAll();
        Settle();
    }
}

TEST_F(AdLoadingWindowTest, TheFirstTryStartsOnceTheWindowIsFullyShownAndTheOthersTwoSecondsOfRealTimeApart) {
    ads().script.assign(6, Result::NotReady);
    // With the time scale at 0 only unscaled time moves on, so a retry wait measured in game time
    // would never end.
    Platform::Time::SetTimeScale(0);
    Open();
    std::vector<float> times;
    while (ads().calls.size() < 6 && times.size() < 100) {
        const std::size_t before = ads().calls.size();
        Step();
        if (ads().calls.size() > before) times.push_back(Platform::Time::unscaledTime());
    }
    ASSERT_EQ(times.size(), 6u);
    EXPECT_TRUE(window().IsShown());
    // A wait can only end on a step, so each of the five gaps may be off by up to one step.
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 2.0f, kStep) << i;
}

TEST_F(AdLoadingWindowTest, ClosingItAnswersFalseAndEndsTheTries) {
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "cancel button");
        ads().calls.clear();
        ads().script = {Result::NotReady};
        const IPromise<bool> result = Open();
        Settle();
        ASSERT_EQ(ads().calls.size(), 1u);
        // Half-way through the wait before the second try.
        if (backKey) {
            headless().PressKey(Platform::KeyCode::Escape);
        } else {
            EXPECT_TRUE(Click(window().closeButton));
        }
        Settle();
        EXPECT_EQ(ValueOf(result), false);
        // Well past the wait for a second try: the table test above allows 16 steps for each try.
        Step(40);
        EXPECT_EQ(ads().calls.size(), 1u);
        EXPECT_FALSE(ErrorShown());
    }
}

TEST_F(AdLoadingWindowTest, AnAnswerThatComesAfterTheWindowClosedIsIgnored) {
    // Nothing is scripted, so the request waits in the pending queue until Answer is called, even
    // after the window that made it has closed.
    const IPromise<bool> first = Open();
    Settle();
    ASSERT_EQ(ads().pending.size(), 1u);
    Click(window().closeButton);
    Settle();
    EXPECT_EQ(ValueOf(first), false);

    // The advert of the first show ends while the window is up again for a second one.
    const IPromise<bool> second = Open();
    Settle();
    ASSERT_EQ(ads().pending.size(), 2u);
    // The oldest request is answered first, so this success belongs to the closed first show and
    // must not settle the second.
    ads().Answer(Result::Success);
    Settle();
    EXPECT_PENDING(second);
    EXPECT_TRUE(window().IsShown());
    ads().Answer(Result::Canceled);
    Settle();
    EXPECT_EQ(ValueOf(second), false);
    EXPECT_FALSE(window().IsShown());
}

// Asked for again while it closes: the close answers the first request only, and the advert of the second counts.
TEST_F(AdLoadingWindowTest, AnAdvertAskedForAgainWhileTheWindowClosesIsWatchedAndClosesIt) {
    const IPromise<bool> first = Open();
    Settle();
    Click(window().closeButton);
    // A single step instead of Settle, so that the next Open meets a window that is still closing.
    Step();
    const IPromise<bool> second = Open();
    Settle();
    EXPECT_EQ(ValueOf(first), false);
    EXPECT_PENDING(second);
    ASSERT_TRUE(window().IsShown());
    ASSERT_EQ(ads().pending.size(), 2u);
    // Drops the first show's request unanswered, so that the success below goes to the second.
    ads().pending.pop_front();
    ads().Answer(Result::Success);
    EXPECT_EQ(ValueOf(second), true);
    Settle();
    EXPECT_FALSE(window().IsShown());
}

TEST_F(AdLoadingWindowTest, SuccessClosesTheWindowAndAnswersTrue) {
    const IPromise<bool> result = Open();
    Settle();
    ads().Answer(Result::Success);
    // Read before Settle: the result is there as soon as the advert is answered, not when the
    // window has finished closing.
    EXPECT_EQ(ValueOf(result), true);
    Settle();
    EXPECT_FALSE(window().IsShown());
    EXPECT_FALSE(Get<PopUpWindow>().IsShown());
}

}  // namespace
}  // namespace StockTesting
