#pragma once

// What a player watches for in the tower game: an obstacle coming under the ball. A scripted player holds while
// none is near and lets go while one is, which wins a level of obstacles.
//
//     if (TestSupport::ObstacleNearTheBall(game, 18)) Release(); else Hold();

namespace TowerGame {
class GameManager;
}

namespace TestSupport {

// Whether an obstacle piece of the top ring lies within `margin` degrees of the ball's side of the tower; false
// without a ball or a ring.
bool ObstacleNearTheBall(const TowerGame::GameManager& game, float margin);

}  // namespace TestSupport
