#pragma once

// Destroys its object `time` seconds after it starts: for effects that are made and left to finish.

#include "platform/engine/Behaviour.h"

namespace TowerGame {

class SelfDestroy : public Platform::Behaviour {
public:
    SelfDestroy() = default;
    SelfDestroy(const SelfDestroy&) = default;

    float time = 2;

protected:
    void Start() override { Destroy(gameObject(), time); }
};

}  // namespace TowerGame
