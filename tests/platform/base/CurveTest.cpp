/*
 * Checks two interpolators that turn a time into a value: a curve of Hermite segments between
 * keyframes, and a gradient whose colour and alpha keys are blended independently. Both accept
 * keys in any order, sort them by time and hold the end values outside the keyed range. The tables
 * pair a time with a value worked out by hand, and further tests read both types from JSON.
 */
#include "platform/base/AnimationCurve.h"
#include "platform/base/Gradient.h"

#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <limits>

namespace Platform {
namespace {

// Compares channel by channel within a tolerance, because blending in float need not give exact
// fractions.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndClampsOutside) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time;
        float value;
    };
    // An infinite tangent turns a segment into a step: the "step" row still holds 2 at time 0.99
    // and does not move toward 9.
    const float inf = std::numeric_limits<float>::infinity();
    // With zero tangents a unit segment follows 3t^2 - 2t^3, so t = 0.25 gives 0.1875 - 0.03125 =
    // 0.15625. In the "tangents bulge" row both values are 0 and the tangents alone contribute 2 *
    // 0.125 + 2 * 0.125 = 0.5 at the middle.
    const Case cases[] = {
        {"default line", AnimationCurve(), 0.25f, 0.25f},
        {"default before", AnimationCurve(), -1, 0},
        {"default after", AnimationCurve(), 2, 1},
        {"no keys", AnimationCurve(std::vector<Keyframe>{}), 0.5f, 0},
        {"one key", AnimationCurve{Keyframe(3, 7)}, -10, 7},
        {"one key after", AnimationCurve{Keyframe(3, 7)}, 10, 7},
        {"flat tangents ease", AnimationCurve{Keyframe(0, 0), Keyframe(1, 1)}, 0.25f, 0.15625f},
        {"ease midpoint", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"tangents bulge", AnimationCurve{Keyframe(0, 0, 0, 2), Keyframe(1, 0, -2, 0)}, 0.5f, 0.5f},
        {"tangents scale with the span", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1},
        {"on a key", AnimationCurve{Keyframe(0, 0), Keyframe(1, 5), Keyframe(2, 0)}, 1, 5},
        {"constant", AnimationCurve::Constant(0, 1, 3), 0.7f, 3},
        {"step", AnimationCurve{Keyframe(0, 2, 0, inf), Keyframe(1, 9)}, 0.99f, 2},
        {"unsorted keys", AnimationCurve{Keyframe(1, 1, 1, 1), Keyframe(0, 0, 1, 1)}, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-6f);
    }
}

TEST(AnimationCurveTest, LinearKeysFollowTheSlopeToTheirNeighbours) {
    auto key = [](float t, float v) {
        Keyframe k(t, v, 5, -5);  // stored tangents that a linear key ignores
        k.linear = true;
        return k;
    };
    // The slopes are +1 and then -1, so time 1.25 gives 1 - 0.25 = 0.75. The stored tangents of 5
    // and -5 would bend both segments away from these values.
    const AnimationCurve zigzag{key(0, 0), key(1, 1), key(2, 0)};
    EXPECT_NEAR(zigzag.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(zigzag.Evaluate(1.25f), 0.75f, 1e-6f);
    // Only the linear end takes the slope; the other keeps its stored tangent.
    const AnimationCurve mixed{key(0, 0), Keyframe(1, 1, 0, 0)};
    // Spells out by hand what the linear key should yield: an out tangent of (1 - 0) / (1 - 0) =
    // 1, next to the flat in tangent of the other key.
    const AnimationCurve same{Keyframe(0, 0, 0, 1), Keyframe(1, 1, 0, 0)};
    EXPECT_FLOAT_EQ(mixed.Evaluate(0.3f), same.Evaluate(0.3f));
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrder) {
    // Starts from an explicitly empty list, because a default curve is already a line from 0 to 1.
    AnimationCurve curve(std::vector<Keyframe>{});
    // AddKey returns the index at which the key lands, so the key at time 0 also gets 0 by pushing
    // the first one up.
    EXPECT_EQ(curve.AddKey(1, 10), 0);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(3, 0), 2);
    // A second key at a taken time is refused with -1, and the value 10 stays.
    EXPECT_EQ(curve.AddKey(1, 99), -1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[1].value, 10);
    EXPECT_EQ(curve.AddKey(Keyframe(2, 4)), 2);
    // A key between neighbours takes their slope as its tangent.
    EXPECT_EQ(curve.AddKey(2.5f, 1), 3);
    EXPECT_FLOAT_EQ(curve[3].inTangent, (0.0f - 4.0f) / (3.0f - 2.0f));
    // An end key takes the slope to its one neighbour, a lone key none.
    EXPECT_FLOAT_EQ(curve[0].outTangent, 10);
    // This key was added while the curve was empty and got a flat tangent; neighbours added later
    // do not recompute it.
    EXPECT_FLOAT_EQ(curve[1].outTangent, 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 10);
}

TEST(AnimationCurveTest, ReadsFromJsonInTimeOrder) {
    const auto curve =
        Json::FromJson<AnimationCurve>(R"({"keys":[{"time":1,"value":5},{"time":0,"value":3,"linear":true}]})");
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve[0].time, 0);
    EXPECT_TRUE(curve[0].linear);
    EXPECT_FLOAT_EQ(curve.Evaluate(0), 3);
    // An object without keys reads as the default line, not as a curve with no keys.
    EXPECT_EQ(Json::FromJson<AnimationCurve>("{}"), AnimationCurve());
    EXPECT_EQ(Json::FromJson<AnimationCurve>(Json::ToJson(curve)), curve);
}

TEST(GradientTest, BlendsColourAndAlphaKeysApart) {
    // Colour runs from red at 0 to blue at 1, while alpha falls from 1 to 0 by time 0.5. At 0.25
    // that gives a quarter of blue but half the alpha; past 0.5 the alpha stays 0 while the colour
    // goes on changing.
    const Gradient gradient({{Color::blue(), 1}, {Color::red(), 0}}, {{1, 0}, {0, 0.5f}});
    struct Case {
        float time;
        Color color;
    };
    const Case cases[] = {
        {-1, {1, 0, 0, 1}},
        {0, {1, 0, 0, 1}},
        {0.25f, {0.75f, 0, 0.25f, 0.5f}},
        {0.5f, {0.5f, 0, 0.5f, 0}},
        {0.75f, {0.25f, 0, 0.75f, 0}},
        {2, {0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        ExpectColor(gradient.Evaluate(c.time), c.color);
    }
}

TEST(GradientTest, DefaultsAndMissingKeys) {
    ExpectColor(Gradient().Evaluate(0.3f), Color::white());
    const Gradient bare(std::vector<GradientColorKey>{}, std::vector<GradientAlphaKey>{});
    ExpectColor(bare.Evaluate(0.3f), Color::white());
    // Without alpha keys the result is opaque. Time 0.75 is halfway from white at 0.5 to black at
    // 1, hence the grey of 0.5.
    const Gradient three({{Color::black(), 0}, {Color::white(), 0.5f}, {Color::black(), 1}}, {});
    ExpectColor(three.Evaluate(0.5f), Color::white());
    ExpectColor(three.Evaluate(0.75f), Color(0.5f, 0.5f, 0.5f, 1));

    const auto read = Json::FromJson<Gradient>(
        R"({"colorKeys":[{"color":{"r":0,"g":1,"b":0,"a":1},"time":1},{"color":{"r":1,"g":0,"b":0,"a":1},"time":0}]})");
    ExpectColor(read.Evaluate(0.5f), Color(0.5f, 0.5f, 0, 1));
}

}  // namespace
}  // namespace Platform
