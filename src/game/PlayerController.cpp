/*
 * Handles what the ball's trigger overlaps. A coin is collected and added to the level's money;
 * anything else is treated as part of a ring piece, and its ring's entry in touchingPlatforms is
 * added or updated. IsTouchingObstacle reads that entry and Forget removes it, all three matching
 * rings by object identity.
 */
#include "game/PlayerController.h"

#include <algorithm>
#include <string_view>

#include "game/Coin.h"
#include "game/GameManager.h"
#include "game/StartLevelController.h"

namespace TowerGame {

namespace {

// The second "_"-separated part of the piece's name: "1" for an obstacle.
bool IsObstacle(std::string_view pieceName) {
    // "Platform_1" and "Platform_1_a" both yield "1", while "Platform_10" yields "10" and is no
    // obstacle. A name without an underscore is no obstacle either.
    const auto first = pieceName.find('_');
    if (first == std::string_view::npos) return false;
    const std::string_view rest = pieceName.substr(first + 1);
    return rest.substr(0, rest.find('_')) == "1";
}

}  // namespace

void PlayerController::Start() {
    levelController = FindObjectOfType<StartLevelController>();
    gameManager = FindObjectOfType<GameManager>();
}

void PlayerController::TouchingAPlatform(Platform::Collider& other) {
    if (auto* coin = other.GetComponent<Coin>()) {
        coin->Collected();
        if (levelController) levelController->moneyForLevel += 1;
        return;
    }
    // The collider sits two levels below its ring: collider, piece, ring. Anything with a
    // shallower parent chain is ignored.
    Platform::Transform* piece = other.transform()->parent();
    Platform::Transform* ringTransform = piece ? piece->parent() : nullptr;
    if (!ringTransform) return;
    Platform::GameObject* ring = ringTransform->gameObject();
    if (ring->CompareTag(GameManager::kBrokenStepTag)) return;
    const bool obstacle = IsObstacle(piece->name());
    const auto entry = std::find_if(touchingPlatforms.begin(), touchingPlatforms.end(),
                                    [ring](const auto& known) { return known.first == ring; });
    if (entry != touchingPlatforms.end()) {
        // Overwriting in place keeps one entry per ring and its position in the order of meeting.
        entry->second = obstacle;
    } else {
        touchingPlatforms.emplace_back(ring, obstacle);
    }
}

bool PlayerController::IsTouchingObstacle(const Platform::ObjectPtr<Platform::GameObject>& ring) const {
    const auto entry = std::find_if(touchingPlatforms.begin(), touchingPlatforms.end(),
                                    [&ring](const auto& known) { return known.first == ring; });
    return entry != touchingPlatforms.end() && entry->second;
}

void PlayerController::Forget(const Platform::ObjectPtr<Platform::GameObject>& ring) {
    std::erase_if(touchingPlatforms, [&ring](const auto& known) { return known.first == ring; });
}

}  // namespace TowerGame
