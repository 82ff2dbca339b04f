#pragma once

// The game's scene, "GameScene": the camera with the level's background, the light, the tower game (GameManager)
// with its sounds, and the HUD on a 1080 x 1920 canvas: the level bar with the level numbers, the score and the best
// score, the money, the breaking-bonus bar with its meteor-mode glow, the super-boom button, the start screen's
// "Hold to smash" with its full-screen touch area and its controls (settings, level strip, shop, multiplier; see
// LevelScreens.h), the win, lose and second-chance screens, the multiplier, privacy and bonus-skin panels, the
// recommended-games block, and the reward layer's bootstrap (which boots the reward layer and is the button to its
// interface, shown once the reward layer is up, this build is live and the partner gate is open). The game begins at
// once: the first level is built in the scene's first frame, whether or not the reward layer is up.
//
//     SceneManager::LoadScene(GameScene::Name);

#include <string_view>

namespace TowerGame {

class GameScene {
public:
    static constexpr std::string_view Name = "GameScene";

    // Makes the scene's objects in the scene being built (the builder registered under Name calls it); without the
    // reward layer's bootstrap when `rewardLayer` is false.
    static void Build(bool rewardLayer = true);
};

}  // namespace TowerGame
