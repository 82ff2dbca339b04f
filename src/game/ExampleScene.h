#pragma once

// The reward SDK's test screen as a scene of its own, "ExampleScene" (`tower --scene ExampleScene`): on a 1080 x 1920
// canvas, a loading card while the reward layer boots, then the Zindel balance over a grid of the SDK's buttons; the
// error text with a retry button when the boot failed or the connection was lost (ExampleGame).
//
//     SceneManager::LoadScene(ExampleScene::Name);

#include <string_view>

namespace TowerGame {

class ExampleScene {
public:
    static constexpr std::string_view Name = "ExampleScene";

    // Makes the scene's objects in the scene being built (the builder registered under Name calls it).
    static void Build();
};

}  // namespace TowerGame
