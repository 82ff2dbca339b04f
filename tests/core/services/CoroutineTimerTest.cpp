/*
 * Steps the engine frame by frame and checks in which frame each promise from the timer settles. A
 * timed or conditional wait is queued when it is asked for, started by the next update, and
 * resolved in that frame or a later one. Cancel works on waits that have been started and leaves
 * their promises pending for good, so the tests count frames with FramesUntilSettled and look at
 * the promise's state afterwards.
 */
#include "core/services/CoroutineTimer.h"

#include "support/HeadlessEngine.h"
#include "support/PromiseExpectations.h"
#include "support/Wait.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace OrvaneFramework;
using Platform::Testing::kFrameTime;

class CoroutineTimerTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        timer = Platform::GameObject::Create("CoroutineTimer")->AddComponent<CoroutineTimer>();
    }
    void TearDown() override {
        // The time scale belongs to the engine and not to the timer, so a test that stops game
        // time must not leave it stopped for the next one.
        Platform::Time::SetTimeScale(1);
        EngineTest::TearDown();
    }
    // Frames until the promise settles, at most `limit`; -1 when it never did.
    int FramesUntilSettled(const IPromise<>& promise, int limit = 1000) {
        // Counts from 1 and looks after each frame, so a promise that was settled before the call
        // also gives 1.
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (promise.CurrentState() != PromiseState::Pending) return frame;
        }
        return -1;
    }

    CoroutineTimer* timer = nullptr;
};

TEST_F(CoroutineTimerTest, TimedWaitsResolveInALaterFrameThanTheyStart) {
    struct Case {
        float seconds;
        bool unscaled;
        int frames;
    };
    // The start happens in the first update; one second at 60 frames a second ends in frame 61 or 62.
    for (const Case& c : {Case{0, false, 2}, Case{0, true, 2}, Case{1, false, 62}, Case{1, true, 62}}) {
        const auto wait = c.unscaled ? timer->WaitForUnscaled(c.seconds) : timer->WaitFor(c.seconds);
        const int frames = FramesUntilSettled(wait);
        // One frame of slack below the expected count: one second may end in frame 61 or 62, zero
        // seconds in frame 1 or 2.
        EXPECT_GE(frames, c.frames - 1) << c.seconds << (c.unscaled ? " unscaled" : "");
        EXPECT_LE(frames, c.frames) << c.seconds << (c.unscaled ? " unscaled" : "");
        EXPECT_RESOLVED(wait);
    }
}

TEST_F(CoroutineTimerTest, GameTimeStopsWithTheTimeScaleAndRealTimeDoesNot) {
    Platform::Time::SetTimeScale(0);
    const auto game = timer->WaitFor(5);
    const auto real = timer->WaitForUnscaled(5);
    Frames(6 * 60);
    EXPECT_PENDING(game);
    EXPECT_RESOLVED(real);
    Platform::Time::SetTimeScale(1);
    // The six seconds at scale 0 must count for nothing: the wait still needs more than 298
    // frames, close to its full 300.
    EXPECT_GT(FramesUntilSettled(game), 5 * 60 - 2);
}

TEST_F(CoroutineTimerTest, NextFrameWaitsResolveAtTheEndOfTheFrameTheyStartIn) {
    const auto wait = timer->WaitForNextFrame();
    EXPECT_EQ(FramesUntilSettled(wait), 1);

    // Asked from a main-thread handler that the update runs: started and resolved within the same frame.
    IPromise<> chained;
    // `chained` stays empty until this handler runs inside the frame, hence the ASSERT before its
    // state is read.
    timer->WaitForMainThread().Done([&] { chained = timer->WaitForNextFrame(); });
    Frame();
    ASSERT_TRUE(chained);
    EXPECT_RESOLVED(chained);
}

TEST_F(CoroutineTimerTest, AMainThreadWaitFromAWorkerResolvesInTheNextUpdateOnTheMainThread) {
    IPromise<> wait;
    std::thread worker([&] { wait = timer->WaitForMainThread(); });
    // Joining first makes sure that `wait` has been assigned, and that the assignment is visible
    // here, before a handler is attached to it.
    worker.join();
    const auto mainThread = std::this_thread::get_id();
    std::thread::id resolvedOn;
    wait.Done([&] { resolvedOn = std::this_thread::get_id(); });
    EXPECT_PENDING(wait);
    Frame();
    EXPECT_RESOLVED(wait);
    EXPECT_EQ(resolvedOn, mainThread);
}

TEST_F(CoroutineTimerTest, AConditionIsAskedAtTheStartThenOncePerFrame) {
    int asked = 0;
    bool holds = false;
    const auto wait = timer->WaitUntil([&] {
        ++asked;
        return holds;
    });
    EXPECT_EQ(asked, 0);
    Frame();
    EXPECT_EQ(asked, 1);
    Frames(3);
    EXPECT_EQ(asked, 4);
    holds = true;
    Frame();
    EXPECT_RESOLVED(wait);
    // Two more frames must not ask again: 1 at the start, 3 while it was false and 1 when it held
    // make 5.
    Frames(2);
    EXPECT_EQ(asked, 5);
}

TEST_F(CoroutineTimerTest, AConditionThatHoldsAtOnceResolvesInTheStartAndLeavesNoRecord) {
    const auto wait = timer->WaitUntil([] { return true; });
    bool inUpdate = false;
    // Turns true only if the handler runs and finds the wait still pending, which places the
    // resolve after OnUpdate but within the same frame.
    timer->OnUpdate().Add([&] { inUpdate = wait.CurrentState() == PromiseState::Pending; });
    Frame();
    EXPECT_TRUE(inUpdate);
    EXPECT_RESOLVED(wait);
    EXPECT_FALSE(timer->Cancel(wait));
}

TEST_F(CoroutineTimerTest, EvaluateReportsZeroTheGrowingFractionsAndOne) {
    std::vector<float> seen;
    const auto done = timer->Evaluate(0.5f, [&](float t) { seen.push_back(t); });
    const int frames = FramesUntilSettled(done);
    ASSERT_GE(seen.size(), 30u);
    EXPECT_EQ(seen.front(), 0.0f);
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Half a second is 30 frames: the opening 0, about 30 fractions and the closing 1 make 32
    // reports, give or take one.
    EXPECT_NEAR(seen.size(), 32u, 1);
    EXPECT_NEAR(frames, 31, 1);
    // At 60 frames a second each frame adds 1/30, so the last fraction before the 1 must lie
    // within two steps of it, above about 0.933.
    EXPECT_GT(seen[seen.size() - 2], 1.0f - 2 * kFrameTime / 0.5f);

    // With no time to divide by, the action still gets both ends, 0 and then 1, and nothing
    // between or outside them.
    for (const float duration : {0.0f, -0.5f}) {
        seen.clear();
        const auto instant = timer->Evaluate(duration, [&](float t) { seen.push_back(t); });
        EXPECT_EQ(FramesUntilSettled(instant, 5), 2) << duration;
        EXPECT_EQ(seen, (std::vector<float>{0.0f, 1.0f})) << duration;
    }
}

TEST_F(CoroutineTimerTest, CancelStopsARunningWaitForGood) {
    const auto running = timer->WaitFor(0.1f);
    Frame();
    EXPECT_TRUE(timer->Cancel(running));
    EXPECT_FALSE(timer->Cancel(running));
    Frames(30);
    // 30 frames are half a second, well past the 0.1 asked for; a cancelled promise is neither
    // resolved nor rejected.
    EXPECT_PENDING(running);

    const auto queued = timer->WaitFor(0);
    // The wait has not been started yet, so there is nothing to cancel: the answer is false and
    // the wait goes on to resolve.
    EXPECT_FALSE(timer->Cancel(queued));
    EXPECT_GT(FramesUntilSettled(queued), 0);
    EXPECT_FALSE(timer->Cancel(queued));

    EXPECT_FALSE(timer->Cancel(Promise<>::Create()));
    EXPECT_FALSE(timer->Cancel(IPromise<>()));
}

TEST_F(CoroutineTimerTest, CancelInTheFrameTheWaitWouldEndKeepsItPending) {
    const auto wait = timer->WaitFor(0);
    // Starts the wait; without this frame the Cancel below would find nothing to stop.
    Frame();
    // Cancelled before the routines of this frame run, though the wait is due in it.
    timer->OnUpdate().Add([&] { timer->Cancel(wait); });
    Frame();
    Frames(3);
    EXPECT_PENDING(wait);
}

TEST_F(CoroutineTimerTest, AThrowingActionLeavesTheRestOfTheQueueForTheNextUpdate) {
    int ran = 0;
    timer->EnqueueForMainThread([] { throw Platform::InvalidOperationException("boom"); });
    timer->EnqueueForMainThread([&] { ++ran; });
    Frame();
    // The exception ended this update's work on the queue. The throwing action has already been
    // taken out, so the next update begins with the second one.
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(log().Contains(Platform::LogType::Exception, "InvalidOperationException: boom"));
    Frame();
    EXPECT_EQ(ran, 1);
    Frame();
    EXPECT_EQ(ran, 1);
}

TEST_F(CoroutineTimerTest, WaitsStopWithTheTimersObject) {
    const auto wait = timer->WaitFor(0.05f);
    const auto condition = timer->WaitUntil([] { return false; });
    // Both waits must have started, so that routines are running when the object is destroyed.
    Frame();
    Platform::Object::Destroy(timer->gameObject());
    Frames(10);
    EXPECT_PENDING(wait);
    EXPECT_PENDING(condition);
}

}  // namespace
