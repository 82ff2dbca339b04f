/*
 * Gathers forces and torques between fixed steps and turns them into motion in Integrate. Each Add
 * call converts its input to a rate or an instant change in world axes and adds it to one of four
 * sums, which the next step consumes and clears. Bad settings throw, while non-finite forces,
 * torques and velocities are logged and dropped. Enabling and disabling add the body to the
 * physics world and remove it.
 */
#include "platform/engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "platform/base/Exception.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/detail/PhysicsWorld.h"

namespace Platform {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The engine logs a non-finite input and goes on without it.
bool Accept(const Vector3& v, const char* what) {
    if (Finite(v)) return true;
    Debug::LogError(std::string("Rigidbody.") + what + ": " + v.ToString() + " is not a valid input, ignored");
    return false;
}

void RequireSetting(bool valid, const char* what) {
    if (!valid) throw ArgumentOutOfRangeException(what);
}

// The frozen axes lose their part.
Vector3 Free(Vector3 v, RigidbodyConstraints constraints, RigidbodyConstraints x, RigidbodyConstraints y,
             RigidbodyConstraints z) {
    // The tests are independent, so any mix of axes can be frozen.
    if (HasAny(constraints, x)) v.x = 0;
    if (HasAny(constraints, y)) v.y = 0;
    if (HasAny(constraints, z)) v.z = 0;
    return v;
}

}  // namespace

// Members are copied by name: a new setting must be added here too, or copies start with its
// default.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour(other),
      mass_(other.mass_),
      useGravity_(other.useGravity_),
      constraints_(other.constraints_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      maxAngularVelocity_(other.maxAngularVelocity_),
      inertia_(other.inertia_),
      velocity_(other.velocity_),
      angularVelocity_(other.angularVelocity_) {}

void Rigidbody::SetMass(float mass) {
    RequireSetting(mass > 0 && std::isfinite(mass), "A rigid body's mass must be positive and finite");
    mass_ = mass;
}

void Rigidbody::SetDrag(float drag) {
    RequireSetting(drag >= 0 && std::isfinite(drag), "A rigid body's drag must be finite, at least 0");
    drag_ = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
    RequireSetting(drag >= 0 && std::isfinite(drag), "A rigid body's angular drag must be finite, at least 0");
    angularDrag_ = drag;
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    // Infinity is allowed and means no cap, since no speed exceeds it; 0 stops all turning.
    RequireSetting(radiansPerSecond >= 0 && !std::isnan(radiansPerSecond),
                   "A rigid body's largest angular velocity must be at least 0");
    maxAngularVelocity_ = radiansPerSecond;
}

void Rigidbody::SetInertiaTensor(const Vector3& inertia) {
    // AddTorque divides by each component, so none may be zero.
    RequireSetting(Finite(inertia) && inertia.x > 0 && inertia.y > 0 && inertia.z > 0,
                   "A rigid body's moments of inertia must be positive and finite");
    inertia_ = inertia;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (Accept(velocity, "velocity")) velocity_ = velocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    if (Accept(angularVelocity, "angularVelocity")) angularVelocity_ = angularVelocity;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Accept(force, "AddForce")) return;
    switch (mode) {
        // The mass is applied now, so a later SetMass does not change forces already waiting. A
        // force of 3500 on mass 2 adds a rate of 1750, which over a 0.02 s step gives 35 units per
        // second; an impulse of 10 gives 5 whatever the step.
        case ForceMode::Force: linearRate_ += force / mass_; break;
        case ForceMode::Acceleration: linearRate_ += force; break;
        case ForceMode::Impulse: linearChange_ += force / mass_; break;
        case ForceMode::VelocityChange: linearChange_ += force; break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Accept(torque, "AddTorque")) return;
    // The inertia is diagonal in the body's own axes: divide there, then turn back to the world.
    auto perInertia = [&] {
        const Quaternion turn = transform()->rotation();
        // For a body turned 90 degrees about y, world x lies along its own z axis. With inertia
        // (1, 2, 4), a torque of (8, 0, 0) is divided by 4 and comes back as (2, 0, 0).
        const Vector3 local = Quaternion::Inverse(turn) * torque;
        return turn * Vector3(local.x / inertia_.x, local.y / inertia_.y, local.z / inertia_.z);
    };
    switch (mode) {
        case ForceMode::Force: angularRate_ += perInertia(); break;
        case ForceMode::Acceleration: angularRate_ += torque; break;
        case ForceMode::Impulse: angularChange_ += perInertia(); break;
        case ForceMode::VelocityChange: angularChange_ += torque; break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    // Checked before turning, so the error names this call and shows the caller's own numbers.
    if (!Accept(torque, "AddRelativeTorque")) return;
    AddTorque(transform()->rotation() * torque, mode);
}

void Rigidbody::OnEnable() { detail::PhysicsWorld::Current().Add(*this); }

void Rigidbody::OnDisable() { detail::PhysicsWorld::Current().Remove(*this); }

void Rigidbody::Integrate(float dt, const Vector3& gravity) {
    using C = RigidbodyConstraints;
    // The new velocity is finished first and then moves the body. From rest under -9.81 with a
    // 0.02 s step, v becomes -0.1962 and the body drops about 0.0039 in that same step.
    Vector3 v = velocity_ + linearRate_ * dt + linearChange_;
    if (useGravity_) v += gravity * dt;
    // With drag at least 0 the factor stays between 0 and 1, so drag slows a body but cannot
    // reverse it. Drag 5 over 0.02 s gives 1 / 1.1, about 0.91.
    v *= 1.0f / (1.0f + drag_ * dt);
    v = Free(v, constraints_, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);

    Vector3 w = angularVelocity_ + angularRate_ * dt + angularChange_;
    w *= 1.0f / (1.0f + angularDrag_ * dt);
    w = Free(w, constraints_, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
    // The cap shortens w and keeps its axis: 14 under a cap of 7 is halved. The division is by a
    // nonzero value, as fast exceeds a cap that is at least 0.
    if (const float fast = w.magnitude(); fast > maxAngularVelocity_) w *= maxAngularVelocity_ / fast;

    // Cleared so that each force acts in one step only.
    linearRate_ = linearChange_ = angularRate_ = angularChange_ = Vector3::zero();
    velocity_ = v;
    angularVelocity_ = w;

    // Moved and turned in the parent's space, which is worked out once.
    Transform& t = *transform();
    const Transform* parent = t.parent();
    if (v.x != 0 || v.y != 0 || v.z != 0) {
        const Vector3 step = v * dt;
        // The local position is in the parent's units: under a parent scaled by 2, a world step of
        // 1 becomes 0.5.
        t.SetLocalPosition(t.localPosition() + (parent ? parent->worldToLocalMatrix().MultiplyVector(step) : step));
    }
    const float speed = w.magnitude();
    // Also keeps w / speed from dividing by zero.
    if (speed * dt > 0) {
        const Quaternion turn = Quaternion::AngleAxis(speed * dt * Mathf::Rad2Deg, w / speed);
        if (parent) {
            const Quaternion frame = parent->rotation();
            // World rotation is frame * local, and the turn must act on its left to be about world
            // axes. Solving frame * newLocal = turn * frame * local for newLocal gives this
            // product.
            t.SetLocalRotation(Quaternion::Inverse(frame) * turn * frame * t.localRotation());
        } else {
            t.SetLocalRotation(turn * t.localRotation());
        }
    }
}

}  // namespace Platform
