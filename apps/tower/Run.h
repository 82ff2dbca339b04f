#pragma once

// One run of the program on the engine made for it: the platform services that the reward layer and the game call
// on (local notifications, the backend client of --backend, the analytics events file, the install referrer), the
// consent answer of a headless run, and the boot of the first scene and of the reward layer. main() makes one after
// Engine::Reset; the whole-app tests make one over a headless engine of theirs.
//
//     Platform::Engine& engine = Platform::Engine::Reset({.dataFolder = folder, .persistentSettings = true});
//     TowerApp::Run run(engine, {.backend = "local", .simulatedTime = true, .consent = ConsentAnswer::Accept});
//     run.Boot();                                    // the game scene
//     ... frames ...
//     // ~Run removes the services and ends the engine, in the order the modules need on the way out.

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <boost/json/object.hpp>

#include "HeadlessConsent.h"
#include "game/GameScene.h"

namespace Platform {
class Engine;
}

namespace TowerApp {

struct RunOptions {
    // local (the embedded backend over the data folder), playfab (the service) or the http(s) address of a server.
    std::string backend = "local";
    // The frames run in simulated time, in which the embedded backend answers every call by the next frame.
    bool simulatedTime = false;
    // The embedded backend's title-data folder; empty: the assets' Backend/title-data.
    std::filesystem::path titleData{};
    // Settings of the embedded backend that replace those of the assets' Backend/settings.json, key by key.
    boost::json::object backendSettings{};
    // Who answers the consent window; none: the player.
    std::optional<ConsentAnswer> consent{};
};

class Run {
public:
    // Installs the services for the engine, which holds the data folder. Throws Platform::Exception when the
    // backend cannot be made (ArgumentException for an address it refuses), with nothing installed.
    Run(Platform::Engine& engine, RunOptions options);
    // Removes the services and ends the engine.
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Boots the engine with the scene. The game scene boots the reward layer from the boot configuration and its
    // manifest while the game plays, and a boot that fails quits; the reward SDK's test screen boots it itself and
    // shows a failure.
    void Boot(std::string_view scene = TowerGame::GameScene::Name);
    // The reward layer's boot error, once it failed.
    const std::exception_ptr& bootError() const noexcept { return bootError_; }

private:
    Platform::Engine& engine_;
    std::exception_ptr bootError_{};
};

}  // namespace TowerApp
