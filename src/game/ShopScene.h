#pragma once

// The skin shop's scene, "ShopScene": on the game's background, the way back to the game, the title, the money,
// and a grid of three cards a row, one per skin (the template "Game/ShopCard"), driven by a ShopController.
//
//     SceneManager::LoadScene(ShopScene::Name);

#include <string_view>

namespace TowerGame {

class ShopScene {
public:
    static constexpr std::string_view Name = "ShopScene";
    static constexpr std::string_view CardPath = "Game/ShopCard";

    // Makes the scene's objects in the scene being built (the builder registered under Name calls it).
    static void Build();
};

}  // namespace TowerGame
