#pragma once

// A body that the physics moves: its object's world position and rotation follow its velocity and angular velocity
// on every fixed step, as the engine's rigid bodies do.
//
//     auto* body = piece->AddComponent<Rigidbody>();
//     body->SetConstraints(RigidbodyConstraints::None);
//     body->AddForce({0, 3500, 0});             // over the next fixed step: dv = F * dt / m
//     body->AddRelativeTorque({-300, 0, 0});    // about the body's own x axis
//
// One fixed step of dt seconds (semi-implicit Euler):
//   v += gravity * dt (with useGravity) + the forces and accelerations added since the last step * dt
//        + the impulses and velocity changes; then v *= 1 / (1 + drag * dt);
//   w likewise from the torques, with angularDrag, and |w| capped at maxAngularVelocity;
//   frozen axes (constraints, world axes) lose their part of v and w;
//   the position moves by v * dt and the rotation turns by w * dt.
// A body at rest (v and w zero) leaves its transform alone, so a frozen body rides along with its parents.
// Force modes: Force adds F/m per second of the step, Acceleration adds F per second, Impulse adds F/m at once,
// VelocityChange adds F at once; for torques the mass is the inertia tensor (diagonal, in the body's own axes).
// Forces, torques and velocities that are not finite are refused with an error line, as the engine refuses them.

#include <cstdint>

#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"

namespace Platform {

namespace detail {
class PhysicsWorld;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// The engine's flags: axes along which a body does not move or turn.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints flags, RigidbodyConstraints mask) {
    return (static_cast<std::uint32_t>(flags) & static_cast<std::uint32_t>(mask)) != 0;
}

class Rigidbody : public Behaviour {
public:
    // The engine's defaults: mass 1, gravity on, nothing frozen, drag 0, angular drag 0.05, a cap of 7 rad/s.
    static constexpr float kDefaultMaxAngularVelocity = 7;

    Rigidbody() = default;
    // A copy has the original's settings and velocities, and none of its forces waiting for the next step.
    Rigidbody(const Rigidbody& other);

    float mass() const noexcept { return mass_; }
    // Positive and finite, else ArgumentOutOfRangeException.
    void SetMass(float mass);
    bool useGravity() const noexcept { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    RigidbodyConstraints constraints() const noexcept { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints) { constraints_ = constraints; }
    // Per second, at least 0.
    float drag() const noexcept { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const noexcept { return angularDrag_; }
    void SetAngularDrag(float drag);
    // Radians per second, at least 0.
    float maxAngularVelocity() const noexcept { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    // The principal moments of inertia about the body's own axes; each positive.
    const Vector3& inertiaTensor() const noexcept { return inertia_; }
    void SetInertiaTensor(const Vector3& inertia);

    // World units per second.
    const Vector3& velocity() const noexcept { return velocity_; }
    void SetVelocity(const Vector3& velocity);
    // Radians per second about the world axes.
    const Vector3& angularVelocity() const noexcept { return angularVelocity_; }
    void SetAngularVelocity(const Vector3& angularVelocity);

    // In world axes; they act on the next fixed step.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // About the body's own axes, as it is turned now.
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;

    // One fixed step of `dt` seconds under `gravity`.
    void Integrate(float dt, const Vector3& gravity);

    float mass_ = 1;
    bool useGravity_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = kDefaultMaxAngularVelocity;
    Vector3 inertia_ = Vector3::one();
    Vector3 velocity_;
    Vector3 angularVelocity_;
    // Waiting for the next step: rates per second (Force, Acceleration) and changes at once (Impulse,
    // VelocityChange), in world axes.
    Vector3 linearRate_, linearChange_, angularRate_, angularChange_;
};

}  // namespace Platform
