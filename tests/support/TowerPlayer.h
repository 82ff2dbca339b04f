#pragma once

// What a player watches for in the tower game: an obstacle coming under the ball. A scripted player holds while
// none is near and lets go while one is, which wins a level of obstacles. Header-only, for the benchmarks too.
//
//     if (TestSupport::ObstacleNearTheBall(game, 18)) Release(); else Hold();

#include <cmath>

#include "game/GameManager.h"
#include "platform/base/Math.h"
#include "platform/engine/GameObject.h"

namespace TestSupport {

// Whether an obstacle piece of the top ring lies within `margin` degrees of the ball's side of the tower; false
// without a ball or a ring.
inline bool ObstacleNearTheBall(const TowerGame::GameManager& game, float margin) {
    if (!game.Player || !game.GeneratedObjects) return false;
    const Platform::Transform& tower = *game.GeneratedObjects->transform();
    if (tower.childCount() == 0) return false;
    const Platform::Transform& ring = *tower.GetChild(0);
    const Platform::Vector3 ball = ring.InverseTransformPoint(game.Player->transform()->position());
    const float toBall = std::atan2(ball.x, ball.z) * Platform::Mathf::Rad2Deg;
    const int count = ring.childCount();
    const float half = 180.0f / static_cast<float>(count);
    for (int j = 0; j < count; ++j) {
        const Platform::Transform& piece = *ring.GetChild(j);
        if (piece.name() != "Platform_1") continue;
        if (std::fabs(Platform::Mathf::DeltaAngle(piece.localEulerAngles().y, toBall)) < half + margin) return true;
    }
    return false;
}

}  // namespace TestSupport
