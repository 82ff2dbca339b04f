#pragma once

// The engine's physics: rigid bodies that move under gravity, forces and torques, and trigger colliders that report
// what they touch. It runs in every fixed step of the frame loop (FramePhase::FixedStep, after the FixedUpdate
// callbacks), in this order:
//  1. every active, enabled Rigidbody integrates one step of Time::fixedDeltaTime (Rigidbody.h);
//  2. every active, enabled Collider takes its shape at its transform's present world pose (Collider.h);
//  3. each pair of those that overlap, where at least one of the two is a trigger, is reported to the
//     ITriggerListener components of both objects: OnTriggerEnter on the first step of the contact, OnTriggerStay on
//     every later step while it lasts.
// Bodies do not collide with anything: the physics moves free bodies and reports overlaps, no more. Everything is
// deterministic: the same scene gives the same motion and the same reports in the same order.

#include "platform/base/Math.h"

namespace Platform {

class Physics {
public:
    // The acceleration of every body that uses gravity; (0, -9.81, 0) in a new engine.
    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
};

}  // namespace Platform
