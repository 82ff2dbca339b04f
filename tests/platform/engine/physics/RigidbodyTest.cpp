/*
 * Checks the rigid body simulation against motion worked out by formula. Bodies move in fixed
 * steps of 0.02 s while the tests advance frames of 1/60 s, so a frame may hold no step and the
 * tests read the step count from Time. Forces and torques wait for the next step, which changes
 * the velocity first and then moves the transform by the new velocity. Gravity is switched off
 * where it would hide the effect under test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "support/HeadlessEngine.h"

namespace Platform::Testing {
namespace {

class RigidbodyTest : public EngineTest {
protected:
    // Frames of 1/60 s until the next fixed step has run.
    void StepOnce() {
        // A frame is shorter than a step (0.0167 s against 0.02 s), so the loop cannot run two
        // steps at once.
        const float before = Time::fixedTime();
        while (Time::fixedTime() == before) Frame();
    }
    // Rounds, since fixed time as a float may sit just under a whole number of steps. It counts
    // from the engine's start, so it fits only bodies made before the first frame.
    int FixedSteps() const { return static_cast<int>(std::lround(Time::fixedTime() / Time::fixedDeltaTime())); }

    Rigidbody* Body(const Vector3& position = {}) {
        GameObject* object = GameObject::Create("Body");
        object->transform()->SetPosition(position);
        return object->AddComponent<Rigidbody>();
    }
};

TEST_F(RigidbodyTest, FallsUnderGravityAsTheStepsAddUp) {
    Rigidbody* body = Body({0, 10, 0});
    Rigidbody* floating = Body({2, 10, 0});
    floating->SetUseGravity(false);
    Rigidbody* pinned = Body({4, 10, 0});
    pinned->SetConstraints(RigidbodyConstraints::FreezePositionY);

    Frames(60);
    const int n = FixedSteps();
    // One second holds 50 steps, or 49 if rounding leaves the last one for the next frame.
    ASSERT_GE(n, 49);
    const float dt = Time::fixedDeltaTime();
    // Semi-implicit Euler: v_k = g k dt, y_n = y_0 + g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(body->velocity().y, -9.81f * n * dt, 1e-4f);
    // For n = 50 the drop is 9.81 * 0.0004 * 1275 = 5.003, so the body ends near y = 4.997.
    EXPECT_NEAR(body->transform()->position().y, 10 - 9.81f * dt * dt * n * (n + 1) / 2, 1e-3f);
    EXPECT_EQ(body->transform()->position().x, 0);
    EXPECT_EQ(floating->transform()->position(), Vector3(2, 10, 0));
    EXPECT_EQ(pinned->transform()->position(), Vector3(4, 10, 0));
    EXPECT_EQ(pinned->velocity(), Vector3::zero());

    Physics::SetGravity({0, 0, 0});
    const Vector3 resting = body->transform()->position();
    // With gravity gone but the velocity kept, the body would go on falling at its last speed.
    body->SetVelocity({});
    Frames(10);
    EXPECT_EQ(body->transform()->position(), resting);
}

TEST_F(RigidbodyTest, ForcesActOnTheNextStepByTheirMode) {
    Physics::SetGravity({0, 0, 0});
    struct Case {
        ForceMode mode;
        float expected;  // of a push of 10 on a body of mass 2, after one step of 0.02 s
    };
    // Force and Acceleration act over the 0.02 s step, and Force and Impulse are divided by the
    // mass of 2, which gives 0.1, 0.2, 5 and 10.
    const Case cases[] = {{ForceMode::Force, 10 * 0.02f / 2},
                          {ForceMode::Acceleration, 10 * 0.02f},
                          {ForceMode::Impulse, 10.0f / 2},
                          {ForceMode::VelocityChange, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* body = Body();
        body->SetMass(2);
        body->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(body->velocity(), Vector3::zero()) << "nothing moves before the step";
        StepOnce();
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-5f);
        // The position already uses the new velocity: an impulse gives 5, hence 5 * 0.02 = 0.1 in
        // the same step.
        EXPECT_NEAR(body->transform()->position().x, c.expected * 0.02f, 1e-6f);
        StepOnce();
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-5f) << "a force lasts one step";
    }
}

TEST_F(RigidbodyTest, TorquesTurnByModeAndInertiaUpToTheCap) {
    Physics::SetGravity({0, 0, 0});
    struct Case {
        const char* name;
        Vector3 torque;
        bool relative;
        ForceMode mode;
        Vector3 expected;  // angular velocity after one step, inertia (2, 4, 1), turned 90 degrees about y
    };
    // The turn puts the body's own z along world x, so a torque about world x meets the inertia 1
    // and gives 0.02 / 1; about y it meets 4. An impulse about its own x meets 2 and gives 0.5.
    // The last case is cut from 100 to 7.
    const Case cases[] = {
        {"world x, force", {1, 0, 0}, false, ForceMode::Force, {0.02f / 1, 0, 0}},
        {"world y, force", {0, 1, 0}, false, ForceMode::Force, {0, 0.02f / 4, 0}},
        {"world x, acceleration", {1, 0, 0}, false, ForceMode::Acceleration, {0.02f, 0, 0}},
        {"world x, impulse", {1, 0, 0}, false, ForceMode::Impulse, {1, 0, 0}},
        {"world z, velocity change", {0, 0, 3}, false, ForceMode::VelocityChange, {0, 0, 3}},
        // The body's own x axis points along the world's -z once it is turned 90 degrees about y.
        {"own x, impulse", {1, 0, 0}, true, ForceMode::Impulse, {0, 0, -0.5f}},
        {"past the cap", {0, 0, 100}, false, ForceMode::VelocityChange, {0, 0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* body = Body();
        body->transform()->SetEulerAngles({0, 90, 0});
        body->SetInertiaTensor({2, 4, 1});
        body->SetAngularDrag(0);
        if (c.relative) {
            body->AddRelativeTorque(c.torque, c.mode);
        } else {
            body->AddTorque(c.torque, c.mode);
        }
        StepOnce();
        const Vector3 w = body->angularVelocity();
        EXPECT_NEAR(w.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(w.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(w.z, c.expected.z, 1e-5f);
    }
}

TEST_F(RigidbodyTest, SpinsAtItsAngularVelocityAndDragSlowsIt) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* body = Body();
    body->SetAngularDrag(0);
    body->SetAngularVelocity({0, Mathf::PI, 0});
    Rigidbody* dragged = Body();
    dragged->SetAngularVelocity({0, Mathf::PI, 0});
    Frames(60);
    const int n = FixedSteps();
    // PI radians per second are 180 degrees: 49 steps give 176.4 and 50 give 180, the largest
    // angle two rotations can be apart.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), body->transform()->rotation()), 180.0f * n * 0.02f, 0.05f);
    // The default angular drag of 0.05 divides the speed by 1.001 in each step; after 50 steps PI
    // is down to about 2.988.
    EXPECT_NEAR(dragged->angularVelocity().y, Mathf::PI * std::pow(1 / (1 + 0.05f * 0.02f), n), 1e-4f);
}

TEST_F(RigidbodyTest, FrozenBodiesRideAlongWithTheirParent) {
    GameObject* ring = GameObject::Create("Ring");
    GameObject* piece = GameObject::Create("Piece", ring->transform());
    piece->transform()->SetLocalPosition({1, 0, 0});
    auto* body = piece->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetConstraints(RigidbodyConstraints::FreezeAll);
    body->AddForce({0, 1000, 0});
    body->AddTorque({0, 1000, 0});
    for (int i = 0; i < 30; ++i) {
        // The ring turns 90 degrees in all. A body that wrote back its old world pose would work
        // against this, and the piece's local pose would change.
        ring->transform()->Rotate({0, 3, 0});
        Frame();
    }
    EXPECT_EQ(piece->transform()->localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(piece->transform()->localRotation(), Quaternion::identity());
    EXPECT_EQ(body->velocity(), Vector3::zero());
    EXPECT_EQ(body->angularVelocity(), Vector3::zero());
}

TEST_F(RigidbodyTest, RefusesWhatIsNotFinite) {
    Rigidbody* body = Body();
    const float nan = std::nanf("");
    body->AddForce({nan, 0, 0});
    body->AddTorque({0, INFINITY, 0});
    body->SetVelocity({0, nan, 0});
    // Vectors that are not finite are logged and dropped, while bad values for mass, inertia or
    // drag throw.
    EXPECT_EQ(log().Count(LogType::Error), 3u);
    StepOnce();
    EXPECT_TRUE(std::isfinite(body->transform()->position().y));
    EXPECT_THROW(body->SetMass(0), ArgumentOutOfRangeException);
    EXPECT_THROW(body->SetInertiaTensor({1, -1, 1}), ArgumentOutOfRangeException);
    EXPECT_THROW(body->SetDrag(nan), ArgumentOutOfRangeException);
}

TEST_F(RigidbodyTest, DisabledAndInactiveBodiesStandStill) {
    Rigidbody* disabled = Body({0, 5, 0});
    disabled->SetEnabled(false);
    Rigidbody* hidden = Body({1, 5, 0});
    hidden->gameObject()->SetActive(false);
    Rigidbody* destroyed = Body({2, 5, 0});
    Object::Destroy(destroyed->gameObject());
    Frames(30);
    EXPECT_EQ(disabled->transform()->position(), Vector3(0, 5, 0));
    EXPECT_EQ(hidden->transform()->position(), Vector3(1, 5, 0));
    disabled->SetEnabled(true);
    Frames(30);
    EXPECT_LT(disabled->transform()->position().y, 5);
}

}  // namespace
}  // namespace Platform::Testing
