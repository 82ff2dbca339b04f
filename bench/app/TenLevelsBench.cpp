// The program's memory over a session: started headless as `tower --headless --consent accept` starts it, with the
// reward layer on the embedded backend, it plays ten levels in a row by the pointer (held while no obstacle is near
// the ball, as a player does), each advert closed once it lets the player. The counters are the resident set after
// the boot and after each level won (a level lost is played again), in megabytes, so that growth from level to level
// shows; the process's peak is what `/usr/bin/time -v app_bench --benchmark_filter=TenLevels` reports.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "core/app/App.h"
#include "core/services/IWindowsManager.h"
#include "game/BonusSkinPanel.h"
#include "game/GameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Screen.h"
#include "rewards/sdk/Klembor.h"
#include "support/TowerPlayer.h"
#include "tower/Run.h"
#include "ui/stock/RateUsWindow.h"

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

// Closes the ad network's advert once it can be closed, answers the rating prompt with "not decided" and declines the
// free skin offered every few levels; whether any of them is on the screen.
bool DismissOverlay() {
    auto* game = Platform::Object::FindObjectOfType<GameManager>();
    TowerGame::BonusSkinPanel* offer = game ? game->bonusSkinPanel.get() : nullptr;
    if (offer && offer->panel && offer->panel->activeInHierarchy()) {
        offer->NoAction();
        return true;
    }
    OrvaneFramework::IApp* app = OrvaneFramework::App<>::Core();
    auto* windows = app ? app->GetModule<OrvaneFramework::IWindowsManager>() : nullptr;
    auto* rating = windows ? windows->GetWindow<OrvaneFramework::RateUsWindow>() : nullptr;
    if (rating && rating->IsShown()) {
        if (!windows->IsShowingAnimation()) rating->notDecidedButton->onClick().Invoke();
        return true;
    }
    Platform::GameObject* advert = Platform::GameObject::Find("SimulatedAdvert");
    if (!advert) return false;
    for (auto* button : advert->GetComponentsInChildren<Platform::Button>()) {
        if (button->gameObject()->name() == "Countdown") button->onClick().Invoke();
    }
    return true;
}

// Plays the level on the screen to its end, then goes on to the next level or the same again; whether it was won.
bool PlayLevel(Platform::Engine& engine, float margin) {
    auto* game = Platform::Object::FindObjectOfType<GameManager>();
    if (!game) return false;
    Platform::Input::FeedMousePosition({static_cast<float>(Platform::Screen::width()) / 2,
                                        static_cast<float>(Platform::Screen::height()) / 2});
    for (int frame = 0; frame < 120 * 60 && game->endingType == EndingTypes::NONE; ++frame) {
        const bool covered = DismissOverlay();
        Platform::Input::FeedMouseButton(0, !covered && !TestSupport::ObstacleNearTheBall(*game, margin));
        engine.Frame(kFrame);
    }
    Platform::Input::FeedMouseButton(0, false);
    const bool won = game->endingType == EndingTypes::COMPLETE;
    // The win's presentation, then the next level, past the interstitial on the way.
    for (int frame = 0; frame < 10 * 60; ++frame) {
        engine.Frame(kFrame);
        DismissOverlay();
    }
    // As the win screen's Next and the lose screen's Retry do.
    game->RestartGame();
    for (int frame = 0; frame < 10 * 60; ++frame) {
        engine.Frame(kFrame);
        if (!DismissOverlay() && game->endingType == EndingTypes::NONE && !game->isGameEnded) break;
    }
    return won;
}

void BM_TenLevels(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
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
            // A level lost is played again, with another margin of caution: the level and the play are the same.
            constexpr float kMargins[] = {18, 26, 12, 34};
            int won = 0;
            int played = 0;
            for (int tries = 0; won < levels && played < 2 * levels; ++played) {
                if (!PlayLevel(engine, kMargins[tries % 4])) {
                    ++tries;
                    continue;
                }
                tries = 0;
                ++won;
                state.counters["level" + std::string(won < 10 ? "0" : "") + std::to_string(won) + "_MB"] =
                    ResidentMegabytes();
            }
            state.counters["played"] = played;
            if (won < levels) state.SkipWithError("the scripted player lost too often");
        }
        OrvaneFramework::App<>::ResetStatics();
        KlemborSDK::Klembor::ResetStatics();
    }
    std::filesystem::remove_all(folder);
    Platform::Debug::SetStderrEnabled(true);
}
BENCHMARK(BM_TenLevels)->Arg(kLevels)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
