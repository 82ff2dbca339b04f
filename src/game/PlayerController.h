#pragma once

// The ball's component: it records which rings the ball touches and collects the coins it meets. The ball's trigger
// reports each collider it overlaps on every physics step; a ring piece (named "Platform_0", or "Platform_1" for an
// obstacle) sets its ring's entry to whether it is an obstacle, so the entry tells what the ball last touched of
// that ring. Rings already broken (tagged GameManager::kBrokenStepTag) are passed over.

#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collider.h"

namespace TowerGame {

class GameManager;
class StartLevelController;

class PlayerController : public Platform::Behaviour, public Platform::ITriggerListener {
public:
    PlayerController() = default;
    // A new ball touches nothing yet.
    PlayerController(const PlayerController& other) : Behaviour(other) {}

    // Ring -> whether the last piece of it that the ball touched is an obstacle, in the order the rings were met.
    std::vector<std::pair<Platform::ObjectPtr<Platform::GameObject>, bool>> touchingPlatforms;
    Platform::ObjectPtr<StartLevelController> levelController;
    Platform::ObjectPtr<GameManager> gameManager;

    void TouchingAPlatform(Platform::Collider& other);
    // The entry of the ring; false when there is none.
    bool IsTouchingObstacle(const Platform::ObjectPtr<Platform::GameObject>& ring) const;
    void Forget(const Platform::ObjectPtr<Platform::GameObject>& ring);

    void OnTriggerEnter(Platform::Collider& other) override { TouchingAPlatform(other); }
    void OnTriggerStay(Platform::Collider& other) override { TouchingAPlatform(other); }

protected:
    void Start() override;
};

}  // namespace TowerGame
