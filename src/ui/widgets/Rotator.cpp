/*
 * Spins the object a little each frame: at speed 360, a frame of 0.02 seconds adds 7.2 degrees.
 */
#include "ui/widgets/Rotator.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace OrvaneFramework {

void Rotator::Update() {
    transform()->Rotate(Platform::Vector3::forward(), speed * Platform::Time::unscaledDeltaTime());
}

}  // namespace OrvaneFramework
