/*
 * Turns the ball's position into an angle around the top ring and reports whether an obstacle
 * piece of that ring lies within reach of it.
 */
#include "TowerPlayer.h"

#include <cmath>

#include "game/GameManager.h"
#include "platform/base/Math.h"
#include "platform/engine/GameObject.h"

namespace TestSupport {

bool ObstacleNearTheBall(const TowerGame::GameManager& game, float margin) {
    if (!game.Player || !game.GeneratedObjects) return false;
    const Platform::Transform& tower = *game.GeneratedObjects->transform();
    if (tower.childCount() == 0) return false;
    const Platform::Transform& ring = *tower.GetChild(0);
    const Platform::Vector3 ball = ring.InverseTransformPoint(game.Player->transform()->position());
    const float toBall = std::atan2(ball.x, ball.z) * Platform::Mathf::Rad2Deg;
    const int count = ring.childCount();
    // Half the arc of one piece: with 12 pieces it is 15, so a margin of 18 accepts centres less
    // than 33 degrees from the ball.
    const float half = 180.0f / static_cast<float>(count);
    for (int j = 0; j < count; ++j) {
        const Platform::Transform& piece = *ring.GetChild(j);
        if (piece.name() != "Platform_1") continue;
        if (std::fabs(Platform::Mathf::DeltaAngle(piece.localEulerAngles().y, toBall)) < half + margin) return true;
    }
    return false;
}

}  // namespace TestSupport
