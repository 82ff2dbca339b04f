/*
 * Checks tweens and sequences by running frames of chosen length and comparing the target's values
 * with ones worked out beforehand. A tween reads its start value at its first step, advances by
 * scaled game time and runs its OnComplete callback when it ends; a sequence owns the tweens and
 * callbacks appended to it and plays them in turn. Callbacks may start or kill tweens while a
 * frame or a Kill is still in progress.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/engine/animation/Tween.h"
#include "support/UiTest.h"

namespace Platform {
namespace {

using Testing::UiTest;

class TweenTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        object = GameObject::Create("Target");
        rect = MakeRect("Rect", MakeCanvas()->transform(), {100, 100});
    }
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
};

TEST(EaseTest, Values) {
    struct Case {
        Ease ease;
        float t, value;
    };
    // OutQuad is 1 - (1 - t)^2, so 0.75 at one half. The OutBack values fit 1 + 2.70158 (t - 1)^3
    // + 1.70158 (t - 1)^2, which passes 1 on the way: at 0.5 it is 1 - 0.3377 + 0.4254 = 1.0877.
    const Case cases[] = {
        {Ease::Linear, 0, 0},           {Ease::Linear, 0.25f, 0.25f},    {Ease::Linear, 1, 1},
        {Ease::OutQuad, 0.5f, 0.75f},   {Ease::OutQuad, 1, 1},           {Ease::OutBack, 0, 0},
        {Ease::OutBack, 0.5f, 1.0877f}, {Ease::OutBack, 0.8f, 1.04645f}, {Ease::OutBack, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-4f) << static_cast<int>(c.ease) << " " << c.t;
}

TEST_F(TweenTest, ValuesFollowTheEaseFrameByFrame) {
    struct Case {
        Ease ease;
        std::vector<float> xs;
    };
    // From 0 to 100 in 1 s, in frames of 0.25 s.
    const Case cases[] = {
        {Ease::Linear, {25, 50, 75, 100, 100}},
        {Ease::OutBack, {81.741f, 108.770f, 106.414f, 100, 100}},
    };
    for (const auto& c : cases) {
        object->transform()->SetPosition({0, 5, 0});
        bool done = false;
        Tween tween =
            Tweens::Move(object->transform(), {100, 5, 0}, 1).SetEase(c.ease).OnComplete([&] { done = true; });
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            Frame(0.25f);
            EXPECT_NEAR(object->transform()->position().x, c.xs[i], 0.05f)
                << static_cast<int>(c.ease) << " frame " << i;
            EXPECT_FLOAT_EQ(object->transform()->position().y, 5);
            // Four frames of 0.25 s make up the 1 s, so index 3 completes; the fifth frame shows
            // that the value then stays.
            EXPECT_EQ(done, i >= 3);
        }
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, StartsFromTheValueAtItsFirstStepAndFollowsGameTime) {
    Tween tween = Tweens::AnchorPos(rect, {100, 0}, 1).SetEase(Ease::Linear);
    rect->SetAnchoredPosition({50, 0});
    Time::SetTimeScale(0.5f);
    Frame(0.5f);
    // Half a second at time scale 0.5 is a quarter of the tween. The start is the 50 set after
    // creation, so 50 + 50 * 0.25 = 62.5.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 62.5f);
    Time::SetTimeScale(0);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 62.5f);
    EXPECT_TRUE(tween.IsActive());
}

TEST_F(TweenTest, SequencesPlayInTurnAndLoopWithoutEnd) {
    Transform* t = object->transform();
    std::vector<std::string> calls;
    Sequence pulse = Tweens::NewSequence();
    // The callbacks, the inner tween's OnComplete included, run again in each loop: eight frames
    // of 0.25 s are two loops, hence up and top twice.
    pulse.Append(Tweens::Scale(t, 1.2f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { calls.push_back("up"); }))
        .AppendCallback([&] { calls.push_back("top"); })
        .Append(Tweens::Scale(t, 1.0f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(-1);
    EXPECT_FLOAT_EQ(pulse.Duration(), 1);
    const float expected[] = {1.1f, 1.2f, 1.1f, 1.0f, 1.1f, 1.2f, 1.1f, 1.0f};
    for (float scale : expected) {
        Frame(0.25f);
        EXPECT_NEAR(t->localScale().x, scale, 1e-5f);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"up", "top", "up", "top"}));
    EXPECT_TRUE(pulse.IsActive());
    // The appended tweens belong to the sequence and are not counted on their own.
    EXPECT_EQ(Tweens::activeCount(), 1);
}

TEST_F(TweenTest, YoyoLoopsGoBackAndForth) {
    // The second loop runs backwards, so three loops end at 40 and not at 0.
    Tween tween = Tweens::AnchorPos(rect, {40, 0}, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
    const float expected[] = {20, 40, 20, 0, 20, 40, 40};
    int frame = 0;
    for (float x : expected) {
        Frame(0.5f);
        EXPECT_FLOAT_EQ(rect->anchoredPosition().x, x) << frame++;
    }
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, LoopsFarShorterThanAFrameLetTheFrameEnd) {
    // A frame of 0.001 s holds a thousand million of these loops, so playing them one by one would
    // stall it.
    Tween endless = Tweens::Scale(object->transform(), 2.0f, 1e-12f).SetLoops(-1);
    // Lasts 2,000,001 * 1e-9 s, about 0.002 s: still running after the first frame, over within
    // the second.
    Tween counted = Tweens::AnchorPos(rect, {40, 0}, 1e-9f).SetEase(Ease::Linear).SetLoops(2'000'001, LoopType::Yoyo);
    bool done = false;
    counted.OnComplete([&] { done = true; });
    Frame(0.001f);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_TRUE(counted.IsActive());
    Frame(0.01f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 40) << "an odd count of yoyo loops ends at the target";
}

TEST_F(TweenTest, KilledWithTheirTargetOrOnRequest) {
    bool completed = false;
    Tweens::Scale(object->transform(), 2.0f, 1).OnComplete([&] { completed = true; });
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(Tweens::AnchorPos(rect, {10, 10}, 1));
    Frame(0.25f);
    Object::Destroy(object);
    Object::Destroy(rect->gameObject());
    Frames(8, 0.25f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(Tweens::activeCount(), 0);

    GameObject* other = GameObject::Create("Other");
    Tween a = Tweens::Scale(other->transform(), 3.0f, 1).OnComplete([&] { completed = true; });
    Tween b = Tweens::Move(other->transform(), {1, 1, 1}, 1);
    // Kill matches the exact target: these tweens hold the transform, so the game object finds
    // none. With true they jump to their end values and run OnComplete.
    EXPECT_EQ(Tweens::Kill(other, true), 0);
    EXPECT_EQ(Tweens::Kill(other->transform(), true), 2);
    EXPECT_TRUE(completed);
    EXPECT_EQ(other->transform()->localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(other->transform()->position(), Vector3(1, 1, 1));
    EXPECT_FALSE(a.IsActive());

    Tween c = Tweens::Scale(other->transform(), 5.0f, 1);
    c.Kill();
    Frame(2);
    EXPECT_EQ(other->transform()->localScale(), Vector3(3, 3, 3));
}

TEST_F(TweenTest, KilledFromTheirOwnCallbacks) {
    // Completing tweens whose callbacks start more tweens of the same target.
    std::vector<Tween> started;
    for (int i = 0; i < 8; ++i) {
        Tweens::Scale(rect, 2.0f, 1).OnComplete([&] {
            for (int k = 0; k < 20; ++k) started.push_back(Tweens::Scale(rect, 1.0f, 1));
        });
    }
    // Each of the 8 callbacks starts 20 tweens during the Kill. The new ones are neither ended nor
    // counted in the result, so 8 * 20 = 160 remain.
    EXPECT_EQ(Tweens::Kill(rect, true), 8);
    EXPECT_EQ(Tweens::activeCount(), 160);

    // A sequence killed by a callback inside it moves nothing more and does not complete.
    int completions = 0, loopCalls = 0;
    Sequence sequence = Tweens::NewSequence();
    sequence.AppendCallback([&] { sequence.Kill(); })
        .Append(Tweens::Scale(object->transform(), 3.0f, 0.01f))
        .OnComplete([&] { ++completions; });
    Sequence looping = Tweens::NewSequence();
    // The 0.5 s frame has room for five loops of 0.1 s, but the kill in the first one stops the
    // rest.
    looping.Append(Tweens::Move(object->transform(), {5, 0, 0}, 0.1f))
        .AppendCallback([&] {
            ++loopCalls;
            looping.Kill();
        })
        .SetLoops(-1);
    Frame(0.5f);
    Frame(0.5f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(loopCalls, 1);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(looping.IsActive());
    EXPECT_EQ(object->transform()->localScale(), Vector3::one());
    EXPECT_EQ(object->transform()->position(), Vector3(5, 0, 0));
}

TEST_F(TweenTest, ANonFiniteDurationEndsAtOnce) {
    int completions = 0;
    Tweens::Scale(object->transform(), 3.0f, std::nanf("")).OnComplete([&] { ++completions; });
    Sequence sequence = Tweens::NewSequence();
    // The NaN interval must count as no time; added to a running time it would turn that into NaN,
    // which no end time compares against.
    sequence.AppendInterval(std::nanf("")).Append(Tweens::AnchorPos(rect, {10, 0}, 0.1f));
    Frame(0.2f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(object->transform()->localScale(), Vector3(3, 3, 3));
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(rect->anchoredPosition(), Vector2(10, 0));
}

TEST_F(TweenTest, ACallbackThatThrowsIsLogged) {
    Tweens::Scale(object->transform(), 2.0f, 0.1f).OnComplete([] { throw InvalidOperationException("bad end"); });
    bool next = false;
    Tweens::Scale(object->transform(), 2.0f, 0.1f).OnComplete([&] { next = true; });
    Frame(0.2f);
    // The exception does not leave the frame, so the tween after it still completes in the same
    // one.
    EXPECT_TRUE(next);
    EXPECT_TRUE(log().Contains(LogType::Exception, "InvalidOperationException: bad end"));
}

}  // namespace
}  // namespace Platform
