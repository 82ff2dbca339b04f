// The program's headless start, wall clock: from the engine's making to ModulesInitialized of the reward
// application, booted from the shipped boot configuration and manifest as the game scene opens, against the embedded
// backend, in frames of simulated time as `tower --headless --frames N --consent accept` runs them. The first start
// makes the account and answers the consent window; a later start on the same data folder finds both.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "core/app/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "rewards/sdk/Klembor.h"
#include "tower/Run.h"

namespace {

using OrvaneFramework::App;
using OrvaneFramework::AppState;

constexpr int kMaxFrames = 600;

struct Started {
    int frames = 0;
    double seconds = 0;
};

// One start of the program on the folder, and its end; how long it took to ModulesInitialized, none when it did
// not get there.
std::optional<Started> Start(const std::filesystem::path& dataFolder) {
    App<>::ResetStatics();
    KlemborSDK::Klembor::ResetStatics();
    const auto begun = std::chrono::steady_clock::now();
    Platform::EngineOptions options;
    options.dataFolder = dataFolder;
    options.persistentSettings = true;
    Platform::Engine& engine = Platform::Engine::Reset(std::move(options));
    std::optional<Started> started;
    TowerApp::Run run(engine, {.simulatedTime = true, .consent = ConsentAnswer::Accept});
    run.Boot();
    for (int frame = 1; frame <= kMaxFrames && !started; ++frame) {
        engine.Frame(1.0f / 60.0f);
        if (App<>::State() == AppState::ModulesInitialized) {
            started = Started{frame, std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count()};
        }
    }
    return started;
}

void BM_StartToModulesInitialized(benchmark::State& state) {
    const bool first = state.range(0) == 0;
    Platform::Debug::SetStderrEnabled(false);
    const auto folder = std::filesystem::temp_directory_path() / ("tower-boot-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    if (!first && !Start(folder)) state.SkipWithError("the first start did not get to ModulesInitialized");
    int frames = 0;
    for (auto _ : state) {
        if (first) std::filesystem::remove_all(folder);
        const std::optional<Started> started = Start(folder);
        if (!started) {
            state.SkipWithError("the application did not get to ModulesInitialized");
            break;
        }
        frames = started->frames;
        state.SetIterationTime(started->seconds);
    }
    state.counters["frames"] = frames;
    App<>::ResetStatics();
    KlemborSDK::Klembor::ResetStatics();
    std::filesystem::remove_all(folder);
    Platform::Debug::SetStderrEnabled(true);
}
BENCHMARK(BM_StartToModulesInitialized)->ArgName("later")->Arg(0)->Arg(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
