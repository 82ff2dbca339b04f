/*
 * Steps time-driven effects frame by frame and compares the resulting scales, rotations and
 * recorded animator calls, then checks the float mappings directly. Frame lengths are chosen by
 * the tests, so the expected values can be worked out by hand. Where the time scale is set to
 * zero, movement proves that an effect runs on real time. The animator records the states played
 * on it, and the tests read that list instead of a visible pose.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "platform/base/Exception.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/Animator.h"
#include "ui/widgets/CustomLoopAnimation.h"
#include "ui/widgets/FloatMap.h"
#include "ui/widgets/ManualAnimator.h"
#include "ui/widgets/Rotator.h"

namespace WidgetTesting {
namespace {

using Platform::AnimationCurve;
using Platform::Animator;
using Platform::GameObject;
using Platform::LogType;
using Platform::Vector3;

class MotionEffectsTest : public Platform::Testing::EngineTest {
protected:
    // The scale after each of `count` frames of `step` seconds.
    std::vector<float> Scales(const Platform::Component* component, int count, float step) {
        std::vector<float> scales;
        for (int i = 0; i < count; ++i) {
            Frame(step);
            scales.push_back(component->transform()->localScale().x);
        }
        return scales;
    }
};

TEST_F(MotionEffectsTest, ALoopFollowsItsCurveInRealTimeAndWrapsToZero) {
    auto* loop = GameObject::Create("Pulse")->AddComponent<CustomLoopAnimation>();
    Platform::Time::SetTimeScale(0);
    // A frame shows the curve at the time reached so far and then adds its step, so the series
    // begins at 0. After 0.75 the time reaches 1 and restarts at 0.
    EXPECT_EQ(Scales(loop, 6, 0.25f), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 0, 0.25f}));
    // The overshoot past the end is dropped.
    EXPECT_THAT(Scales(loop, 5, 0.3f),
                testing::Pointwise(testing::FloatNear(1e-6f), std::vector<float>{0.5f, 0.8f, 0, 0.3f, 0.6f}));
}

TEST_F(MotionEffectsTest, APausedLoopRestsAtThePlainScaleAndResumesWhereItWas) {
    auto* loop = GameObject::Create("Pulse")->AddComponent<CustomLoopAnimation>();
    loop->curve = AnimationCurve::Linear(0, 2, 1, 4);
    // Shows 2 and 2.5 and leaves the time at 0.5, the place where the loop must pick up later.
    Scales(loop, 2, 0.25f);
    loop->Pause();
    EXPECT_EQ(loop->transform()->localScale(), Vector3::one());
    EXPECT_FALSE(loop->enabled());
    // The paused frames neither touch the scale nor advance the time.
    EXPECT_EQ(Scales(loop, 3, 0.25f), (std::vector<float>{1, 1, 1}));
    loop->Resume();
    // At time 0.5 the curve from 2 to 4 gives 3, and at 0.75 it gives 3.5.
    EXPECT_EQ(Scales(loop, 2, 0.25f), (std::vector<float>{3, 3.5f}));
}

TEST_F(MotionEffectsTest, ALoopWithoutDurationOrFrameTimeHoldsItsPlaceWithoutNaN) {
    auto* loop = GameObject::Create("Pulse")->AddComponent<CustomLoopAnimation>();
    // The curve starts at 0.5 so that holding the start differs from a scale of zero. A NaN would
    // fail too, since it compares unequal to everything.
    loop->curve = AnimationCurve::Linear(0, 0.5f, 1, 1.5f);
    for (const float duration : {0.0f, -1.0f}) {
        loop->duration = duration;
        EXPECT_EQ(Scales(loop, 2, 0), (std::vector<float>{0.5f, 0.5f}));
        EXPECT_EQ(Scales(loop, 2, 0.25f), (std::vector<float>{0.5f, 0.5f}));
    }
    loop->duration = 1;
    EXPECT_EQ(Scales(loop, 3, 0), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    // The first value repeats 0.5 because none of the earlier frames moved the time; the step of
    // 0.25 shows one frame later.
    EXPECT_EQ(Scales(loop, 2, 0.25f), (std::vector<float>{0.5f, 0.75f}));
}

TEST_F(MotionEffectsTest, ARotatorTurnsAboutItsForwardAxisInRealTime) {
    auto* object = GameObject::Create("Spinner");
    // The tilt makes the local forward axis differ from the parent's, so the test can tell which
    // one is used.
    object->transform()->SetLocalEulerAngles({90, 0, 0});
    auto* rotator = object->AddComponent<Rotator>();
    rotator->speed = 90;
    Platform::Time::SetTimeScale(0);
    Frames(3, 0.5f);
    // 90 degrees per second for 1.5 s is 135. The turn stands on the right of the product, which
    // applies it in the tilted local frame.
    EXPECT_EQ(object->transform()->localRotation(),
              Platform::Quaternion::Euler(90, 0, 0) * Platform::Quaternion::AngleAxis(135, Vector3::forward()));
}

TEST_F(MotionEffectsTest, NormalizedTimes) {
    // Negative times become 0, and 1 or a value within rounding distance of it becomes 0.999.
    // Other times pass unchanged, including those beyond 1 such as 1.5.
    const struct {
        float time;
        float normalized;
    } cases[] = {{-0.5f, 0},           {0, 0},       {0.5f, 0.5f}, {0.99f, 0.99f}, {1, 0.999f}, {1.0000005f, 0.999f},
                 {0.9999995f, 0.999f}, {1.5f, 1.5f}, {3, 3}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ManualAnimator::Normalize(c.time), c.normalized) << c.time;
}

TEST_F(MotionEffectsTest, AManualAnimatorPlaysStatesOnTheFirstLayerAtAHeldTime) {
    auto* object = GameObject::Create("Door");
    auto* animator = object->AddComponent<Animator>();
    auto* manual = object->AddComponent<ManualAnimator>();
    // Evaluate takes either a state name or an index into this list, so index 0 is "Open" and
    // index 1 is "Close".
    manual->stateHashes = {Animator::StringToHash("Open"), Animator::StringToHash("Close")};
    manual->Evaluate(1, "Open");
    manual->Evaluate(-2, "Open");
    manual->Evaluate(1, 1);
    manual->Evaluate(0.25f, 0);
    manual->Evaluate(1.5f, 0);
    // Stops the test on a wrong count, because the loop below indexes five entries.
    ASSERT_EQ(animator->played().size(), 5u);
    const struct {
        const char* state;
        float time;
    } expected[] = {{"Open", 0.999f}, {"Open", 0}, {"Close", 0.99f}, {"Open", 0.25f}, {"Open", 1.5f}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(animator->played()[i].stateNameHash, Animator::StringToHash(expected[i].state)) << i;
        EXPECT_EQ(animator->played()[i].layer, 0) << i;
        EXPECT_FLOAT_EQ(animator->played()[i].normalizedTime, expected[i].time) << i;
    }

    EXPECT_TRUE(manual->IsAnimating());
    // The flag is carried by the Animator component's enabled state, so the animator is switched
    // off with it.
    manual->SetIsAnimating(false);
    EXPECT_FALSE(animator->enabled());
    EXPECT_FALSE(manual->IsAnimating());
    EXPECT_EQ(manual->Animator(), animator);
}

TEST_F(MotionEffectsTest, AStateIndexOutsideTheHashesIsAnErrorLineAndPlaysNothing) {
    auto* object = GameObject::Create("Door");
    auto* animator = object->AddComponent<Animator>();
    auto* manual = object->AddComponent<ManualAnimator>();
    manual->stateHashes = {Animator::StringToHash("Open")};
    // One past the end and a negative index are both refused with a log line naming the object,
    // the index and the number of hashes; no exception is thrown.
    manual->Evaluate(0.5f, 1);
    manual->Evaluate(0.5f, -1);
    EXPECT_TRUE(animator->played().empty());
    EXPECT_EQ(log().Messages(LogType::Error),
              (std::vector<std::string>{"ManualAnimator on Door has no state at index 1 (1 state hashes)",
                                        "ManualAnimator on Door has no state at index -1 (1 state hashes)"}));
}

TEST_F(MotionEffectsTest, AManualAnimatorWithoutAnAnimatorThrows) {
    auto* manual = GameObject::Create("Door")->AddComponent<ManualAnimator>();
    // The missing Animator surfaces when it is first needed, not when the component is added.
    EXPECT_THROW(manual->Evaluate(0.5f, "Open"), Platform::NullReferenceException);
    EXPECT_THROW(manual->IsAnimating(), Platform::NullReferenceException);
}

TEST(FloatMapTest, ClampedLerpAndUnclampedRemap) {
    const FloatMap map{0, 10};
    const struct {
        float t;
        float value;
    } lerps[] = {{2, 10}, {-1, 0}, {0.5f, 5}, {1, 10}};
    // Here t is limited to 0..1 before interpolating, so 2 gives 10 and -1 gives 0.
    for (const auto& c : lerps) EXPECT_FLOAT_EQ(map.Evaluate(c.t), c.value) << c.t;

    // The first two numbers are the source range, the last two the target. For {1, 3, 20, 10} at
    // 4, the position is (4 - 1) / 2 = 1.5, and 20 - 1.5 * 10 = 5; results may leave the target
    // range.
    const struct {
        FloatMap2 map;
        float t;
        float value;
    } remaps[] = {{{0, 1, 0, 10}, 2, 20}, {{0, 1, 0, 10}, -1, -10}, {{1, 3, 10, 20}, 2, 15}, {{1, 3, 20, 10}, 4, 5}};
    for (const auto& c : remaps) EXPECT_FLOAT_EQ(c.map.Evaluate(c.t), c.value) << c.t;
    // An empty source range divides by zero, and the infinity is passed on to the caller.
    EXPECT_TRUE(std::isinf(FloatMap2{1, 1, 0, 10}.Evaluate(2)));
}

}  // namespace
}  // namespace WidgetTesting
