/*
 * Passes gravity to and from the current physics world, which holds the only value used here.
 */
#include "platform/engine/physics/Physics.h"

#include "platform/engine/physics/detail/PhysicsWorld.h"

namespace Platform {

Vector3 Physics::gravity() { return detail::PhysicsWorld::Current().gravity; }

void Physics::SetGravity(const Vector3& gravity) { detail::PhysicsWorld::Current().gravity = gravity; }

}  // namespace Platform
