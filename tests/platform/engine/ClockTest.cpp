/*
 * Checks how the length of a frame moves the engine's clocks. The first test runs a table of time
 * scales and frame lengths, comparing the scaled and unscaled clocks, the frame count and the
 * number of fixed steps. The second feeds in scales, steps and frame lengths that must be refused,
 * then an extreme pair that must still work.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/base/Exception.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "support/HeadlessEngine.h"

namespace Platform::Testing {
namespace {

struct StepCounter : Behaviour {
    int fixedSteps = 0;
    float fixedDelta = 0;
    void FixedUpdate() override {
        ++fixedSteps;
        // Inside FixedUpdate, deltaTime is the fixed step and not the length of the frame.
        fixedDelta = Time::deltaTime();
    }
};

struct ClockCase {
    float timeScale;
    float frame;
    int frames;
    float deltaTime;
    float time;
    int fixedSteps;
};

TEST(Clock, FramesMoveTheClocks) {
    // Fixed steps follow scaled time at 0.02 seconds each: four frames of 0.25 make 1 second and
    // 50 steps, and half the scale makes 25. Three frames of 0.01 make 0.03 seconds, so one step
    // runs and 0.01 is left over. At scale 0 no step runs.
    const ClockCase cases[] = {
        {1, 0.25f, 4, 0.25f, 1.0f, 50},
        {0.5f, 0.25f, 4, 0.125f, 0.5f, 25},
        {0, 0.25f, 4, 0, 0, 0},
        {1, 0.01f, 3, 0.01f, 0.03f, 1},
    };
    for (const auto& c : cases) {
        HeadlessEngine headless;
        auto* counter = GameObject::Create("counter")->AddComponent<StepCounter>();
        Time::SetTimeScale(c.timeScale);
        headless.Frames(c.frames, c.frame);
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << ", " << c.frames << " x " << c.frame);
        EXPECT_FLOAT_EQ(Time::deltaTime(), c.deltaTime);
        // The unscaled clocks and the frame count go on whatever the scale, even at 0.
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.frame);
        EXPECT_NEAR(Time::time(), c.time, 1e-6);
        EXPECT_NEAR(Time::realtimeSinceStartup(), c.frame * c.frames, 1e-6);
        EXPECT_NEAR(Time::unscaledTime(), c.frame * c.frames, 1e-6);
        EXPECT_EQ(Time::frameCount(), c.frames);
        EXPECT_EQ(counter->fixedSteps, c.fixedSteps);
        if (c.fixedSteps > 0) {
            EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f);
        }
    }
}

TEST(Clock, ScalesAndStepsAreChecked) {
    HeadlessEngine headless;
    EXPECT_THROW(Time::SetTimeScale(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(Time::SetFixedDeltaTime(0), ArgumentOutOfRangeException);
    EXPECT_THROW(headless.Frame(-0.1f), ArgumentOutOfRangeException);
    // The refused frame must not be counted.
    EXPECT_EQ(Time::frameCount(), 0);

    // Scales and steps a frame could not finish.
    EXPECT_THROW(Time::SetTimeScale(1e30f), ArgumentOutOfRangeException);
    // NaN compares false with any bound, so a plain test for a negative or too large scale would
    // let it through.
    EXPECT_THROW(Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN()), ArgumentOutOfRangeException);
    EXPECT_THROW(Time::SetFixedDeltaTime(1e-30f), ArgumentOutOfRangeException);
    // Large but accepted values: a frame of 0.01 seconds at scale 100 is 1 second of game time,
    // which is 10000 steps of 0.0001, and the frame must still finish.
    Time::SetTimeScale(100);
    Time::SetFixedDeltaTime(0.0001f);
    headless.Frame(0.01f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f);
}

}  // namespace
}  // namespace Platform::Testing
