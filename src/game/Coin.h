#pragma once

// A coin of a bonus level, on the child of the coin template that carries its trigger. The ball collects it once:
// its visible part goes, its trigger stops touching, and its pick-up burst plays.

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

    Platform::ObjectPtr<Platform::ParticleSystem> particleSystem;
    Platform::ObjectPtr<Platform::Collider> collider;
    Platform::ObjectPtr<Platform::GameObject> visibleObject;
    bool isCollected = false;

    void Collected();
};

}  // namespace TowerGame
