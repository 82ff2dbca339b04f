/*
 * Turns the coin until Collected sets isCollected, which ends the turning in FixedUpdate and lets
 * Update wait for the burst and destroy the coin.
 */
#include "game/Coin.h"

#include "platform/engine/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/render/scene/ParticleSystem.h"

namespace TowerGame {

Coin::Coin(const Coin&) = default;

void Coin::Collected() {
    if (visibleObject) visibleObject->SetActive(false);
    if (collider) collider->SetEnabled(false);
    // Started before the flag is set, since Update takes a stopped system for a finished burst.
    if (particleSystem) particleSystem->Play();
    isCollected = true;
}

void Coin::FixedUpdate() {
    if (isCollected) return;
    if (Platform::Transform* coin = transform()->parent())
        coin->Rotate({0, rotationSpeed * Platform::Time::fixedDeltaTime(), 0});
}

void Coin::Update() {
    if (!isCollected || (particleSystem && !particleSystem->isStopped())) return;
    Destroy(transform()->parent() ? transform()->parent()->gameObject() : gameObject());
}

}  // namespace TowerGame
