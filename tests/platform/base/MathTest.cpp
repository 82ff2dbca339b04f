/*
 * Pins the conventions of the vector, quaternion, matrix, scalar and colour types with small
 * worked values: a left-handed space, angles in degrees and a fixed order of Euler turns. The
 * rotation tests compare what a quaternion does to vectors, or the angle between two of them,
 * because a quaternion and its negation are the same rotation with different components. Rounded
 * results go through a tolerance, while exact comparison is kept for results that must be hit
 * precisely, such as a reached target.
 */
#include "platform/base/Math.h"

#include "platform/json/Json.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

// EXPECT_NEAR does not stop the test, so one wrong vector reports each axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(QuaternionTest, EulerRotatesZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    // Left-handed: +90 about Y turns forward to the right, +90 about X turns forward down,
    // +90 about Z turns right to up.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        // Z first (right -> up), then X (up -> forward), then Y (forward -> right).
        {{90, 90, 90}, Vector3::right(), Vector3::right()},
        {{90, 90, 0}, Vector3::right(), Vector3::back()},
        {{0, 180, 0}, Vector3{1, 2, 3}, Vector3{-1, 2, -3}},
    };
    // In the {90, 90, 0} case right lies on the X axis and survives that turn, then Y takes it to
    // back. With Y applied first, back would go on to be turned about X and end as up, so the case
    // tells the two orders apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.euler.ToString());
        ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
    }
}

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
    const Vector3 cases[] = {{0, 0, 0},    {10, 20, 30},   {-10, 0, 0},    {0, -90, 0},
                             {45, 270, 5}, {80, 100, 350}, {0, 359.5f, 0}, {300, 10, 200}};
    for (const auto& e : cases) {
        SCOPED_TRACE(e.ToString());
        const Vector3 back = Quaternion::Euler(e).eulerAngles();
        // The upper bound is strict because adding 360 to a tiny negative angle gives exactly 360
        // in float; such a result has to come back as 0.
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        // The same rotation, whatever the angles chosen.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0.0f, 0.05f) << back.ToString();
    }
    // Both inputs stay away from x = 90, where several angle triples describe one rotation, so
    // here the angles themselves can be compared: -10 + 360 = 350.
    ExpectNear(Quaternion::Euler(-10, 0, 0).eulerAngles(), {350, 0, 0}, 1e-3f);
    ExpectNear(Quaternion::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f);
}

TEST(QuaternionTest, LookRotationAndInverse) {
    const Quaternion look = Quaternion::LookRotation(Vector3::right());
    ExpectNear(look * Vector3::forward(), Vector3::right());
    ExpectNear(look * Vector3::up(), Vector3::up());
    ExpectNear(Quaternion::Inverse(look) * (look * Vector3{1, 2, 3}), {1, 2, 3});
    // Looking straight up still gives a rotation that looks there.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
}

TEST(VectorTest, MoveTowardsReachesTheTargetExactly) {
    EXPECT_EQ(Mathf::MoveTowards(0.95f, 1.0f, 0.1f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(1.0f, 0.0f, 0.25f), 0.75f);
    const Vector3 target{0.3f, 0.1f, 0};
    // The gap is 0.01 and the step 0.05, so the target itself must come back; start plus
    // difference could miss it by a rounding step.
    const Vector3 reached = Vector3::MoveTowards({0.29f, 0.1f, 0}, target, 0.05f);
    EXPECT_EQ(reached.x, target.x);
    EXPECT_EQ(reached.y, target.y);
    ExpectNear(Vector3::MoveTowards({}, {10, 0, 0}, 2), {2, 0, 0});
}

TEST(VectorTest, AnglesAndHelpers) {
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f);
    // The third argument is the axis that gives the angle its sign.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
    // A zero vector has no direction, and the answer is 0 rather than the NaN of a division by
    // zero length.
    EXPECT_EQ(Vector3::Angle({}, Vector3::up()), 0.0f);
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-2.0f), 0.0f);
    // The short way round wins: 10 - 350 = -340, and a full turn more makes 20.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2.0f);
    // Halves go to the even neighbour here, so 2.5 falls to 2 while 3.5 rises to 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    // A plain cast of NaN or 1e20 to int is undefined in C++, so both need a fixed answer: 0, and
    // the nearest int limit.
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    EXPECT_EQ(Mathf::FloorToInt(1e20f), 2147483647);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
}

TEST(MatrixTest, TrsMapsPointsAndInvertsBack) {
    const auto trs = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Scale, then rotation, then translation: (0,0,1) becomes (0,0,2), turns to (2,0,0) and moves
    // to (3,2,3). MultiplyVector below leaves out the move.
    ExpectNear(trs.MultiplyPoint3x4(Vector3::forward()), {3, 2, 3});
    ExpectNear(trs.MultiplyVector(Vector3::forward()), {2, 0, 0});
    ExpectNear(trs.inverse().MultiplyPoint3x4({3, 2, 3}), Vector3::forward());
    const auto product = trs * trs.inverse();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(product.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
    EXPECT_EQ(Matrix4x4{}.inverse().m[0][0], 0.0f);
}

TEST(ColorTest, HtmlStringsAndBytes) {
    struct Case {
        const char* text;
        // Empty means that the text must be refused.
        std::optional<Color32> expected;
    };
    const Case cases[] = {
        {"#FF8000", Color32{255, 128, 0, 255}},
        {"#ff800080", Color32{255, 128, 0, 128}},
        {"#F80", Color32{255, 136, 0, 255}},
        {"red", Color32{255, 0, 0, 255}},
        {"Lime", Color32{0, 255, 0, 255}},
        {"#GG0000", std::nullopt},
        {"#12345", std::nullopt},
        {"notacolor", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = Color::TryParseHtmlString(c.text);
        // Has to be an ASSERT, since the dereference of expected below is undefined when only one
        // side has a value.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(Color32(*parsed), *c.expected);
        }
    }
    EXPECT_EQ(Color(1, 0.5f, 0).ToHtmlStringRGB(), "FF8000");
    // Channels are clamped before the conversion: 2 gives 255, -1 and NaN give 0, and 0.5 * 255 =
    // 127.5 rounds up to 128.
    EXPECT_EQ(Color32(Color(2, -1, std::nanf(""), 0.5f)), (Color32{255, 0, 0, 128}));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST(MathJsonTest, ValuesStoreByTheirFields) {
    EXPECT_EQ(Json::ToJson(Vector3{1, 2.5f, -3}), R"({"x":1,"y":2.5,"z":-3})");
    // The blue field is absent from the text and reads as 0.
    EXPECT_EQ(Json::FromJson<Color>(R"({"r":1,"g":0.5,"a":0.25})"), Color(1, 0.5f, 0, 0.25f));
    EXPECT_EQ(Json::FromJson<Quaternion>(R"({"w":1})"), Quaternion::identity());
}

}  // namespace
}  // namespace Platform
