#pragma once

#include "platform/engine/Behaviour.h"

namespace OrvaneFramework {

// Turns its object about the object's own forward axis at a steady speed of real time.
class Rotator : public Platform::Behaviour {
public:
    // Degrees per second.
    float speed = 360;

protected:
    void Update() override;
};

}  // namespace OrvaneFramework
