// The program's memory over a session: started headless as `tower --headless --consent accept` starts it, with the
// reward layer on the embedded backend, it plays ten levels in a row by the pointer (held while no obstacle is near
// the ball, as a player does), each advert closed once it lets the player. The counters are the resident set after
// the boot and after each level won, in megabytes, so that growth from level to level shows; the process's peak is
// what `/usr/bin/time -v app_bench --benchmark_filter=TenLevels` reports.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "core/app/App.h"
#include "game/GameManager.h"
#include "game/StartLevelController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Screen.h"
#include "rewards/sdk/Klembor.h"
#include "support/TowerPlayer.h"
#include "tower/Run.h"

namespace {

using TowerGame::EndingTypes;
using TowerGame::GameManager;

constexpr int kLevels = 10;
constexpr float kFrame = 1.0f / 60.0f;

// The resident set of this process, in megabytes.
double ResidentMegabytes() {
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Closes the ad network's advert once it can be closed; whether one is on the screen.
bool DismissAdvert() {
    Platform::GameObject* advert = Platform::GameObject::Find("SimulatedAdvert");
    if (!advert) return false;
    for (auto* button : advert->GetComponentsInChildren<Platform::Button>()) {
        if (button->gameObject()->name() == "Countdown") button->onClick().Invoke();
    }
    return true;
}

// Plays the level on the screen to its end, then goes on with the end screen's button; whether it was won.
bool PlayLevel(Platform::Engine& engine) {
    auto* game = Platform::Object::FindObjectOfType<GameManager>();
    if (!game) return false;
    Platform::Input::FeedMousePosition({static_cast<float>(Platform::Screen::width()) / 2,
                                        static_cast<float>(Platform::Screen::height()) / 2});
    for (int frame = 0; frame < 120 * 60 && game->endingType == EndingTypes::NONE; ++frame) {
        const bool advert = DismissAdvert();
        Platform::Input::FeedMouseButton(0, !advert && !TestSupport::ObstacleNearTheBall(*game, 18));
        engine.Frame(kFrame);
    }
    Platform::Input::FeedMouseButton(0, false);
    const bool won = game->endingType == EndingTypes::COMPLETE;
    // The win's presentation, then the next level, past the interstitial on the way.
    for (int frame = 0; frame < 10 * 60; ++frame) {
        engine.Frame(kFrame);
        DismissAdvert();
    }
    Platform::GameObject* end =
        won ? game->levelController->ScoreEndContainer() : game->levelController->GameOverContainer();
    if (auto* next = end ? end->GetComponentInChildren<Platform::Button>() : nullptr) next->onClick().Invoke();
    for (int frame = 0; frame < 10 * 60; ++frame) {
        engine.Frame(kFrame);
        if (!DismissAdvert() && game->endingType == EndingTypes::NONE && !game->isGameEnded) break;
    }
    return won;
}

void BM_TenLevels(benchmark::State& state) {
    Platform::Debug::SetStderrEnabled(false);
    const auto folder = std::filesystem::temp_directory_path() / ("tower-levels-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        OrvaneFramework::App<>::ResetStatics();
        KlemborSDK::Klembor::ResetStatics();
        Platform::EngineOptions options;
        options.dataFolder = folder;
        options.persistentSettings = true;
        Platform::Engine& engine = Platform::Engine::Reset(std::move(options));
        {
            TowerApp::Run run(engine, {.simulatedTime = true, .consent = ConsentAnswer::Accept});
            run.Boot();
            for (int frame = 0; frame < 600 && !KlemborSDK::Klembor::Initialized(); ++frame) engine.Frame(kFrame);
            if (!KlemborSDK::Klembor::Initialized()) {
                state.SkipWithError("the reward layer did not come up");
                break;
            }
            state.counters["boot_MB"] = ResidentMegabytes();
            int won = 0;
            for (int level = 1; level <= kLevels; ++level) {
                won += PlayLevel(engine);
                state.counters["level" + std::string(level < 10 ? "0" : "") + std::to_string(level) + "_MB"] =
                    ResidentMegabytes();
            }
            state.counters["won"] = won;
        }
        OrvaneFramework::App<>::ResetStatics();
        KlemborSDK::Klembor::ResetStatics();
    }
    std::filesystem::remove_all(folder);
    Platform::Debug::SetStderrEnabled(true);
}
BENCHMARK(BM_TenLevels)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
