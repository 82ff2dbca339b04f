#include "game/Coin.h"

#include "platform/engine/physics/Collider.h"
#include "platform/render/scene/ParticleSystem.h"

namespace TowerGame {

Coin::Coin(const Coin&) = default;

void Coin::Collected() {
    if (visibleObject) visibleObject->SetActive(false);
    if (collider) collider->SetEnabled(false);
    if (particleSystem) particleSystem->Play();
    isCollected = true;
}

}  // namespace TowerGame
