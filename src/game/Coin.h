#pragma once

// A coin of a bonus level, on the child of the coin template that carries its trigger. Until it is collected the
// whole coin (the child's parent) turns about its own vertical axis on every physics step. The ball collects it
// once: its visible part goes, its trigger stops touching, and its pick-up burst plays; once the burst has stopped
// the whole coin is destroyed.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace Platform {
class Collider;
class ParticleSystem;
}  // namespace Platform

namespace TowerGame {

class Coin : public Platform::Behaviour {
public:
    Coin() = default;
    Coin(const Coin&);

    // Degrees per second.
    float rotationSpeed = 1;
    Platform::ObjectPtr<Platform::ParticleSystem> particleSystem;
    Platform::ObjectPtr<Platform::Collider> collider;
    Platform::ObjectPtr<Platform::GameObject> visibleObject;
    bool isCollected = false;

    void Collected();

protected:
    void FixedUpdate() override;
    void Update() override;
};

}  // namespace TowerGame
