// The game scene on the longest level (the level at which the length curves end: the most rings), headless: one
// whole engine frame of 1/60 s (physics, the game's update, the UI) while the ball bounces and while it smashes
// through the tower, against the frame's budget of 16.6 ms (the game's share should stay under 1 %, 166 us); and
// one frame of the scene drawn by SDL's software renderer offscreen, at the start of the level, a third of a
// second into a smash, with the debris in the air, and in meteor mode (the busiest scene: meteors, racing stars,
// debris, splashes and every particle effect at once). BM_TenLevelsInARow plays ten levels headless once, for the
// resident memory of the whole run (`/usr/bin/time -v game_bench --benchmark_filter=TenLevels`), and reports the
// resident set after the first and the last level.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "game/GameManager.h"
#include "game/GameScene.h"
#include "game/GameSettings.h"
#include "game/SaveController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/render/scene/SceneRenderer.h"

namespace {

using namespace Platform;
using TowerGame::EndingTypes;
using TowerGame::GameManager;

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr std::string_view kScene = "GameSceneForBenchmarks";

const bool registered = SceneManager::Register(std::string(kScene), [] { TowerGame::GameScene::Build(false); });

// The game scene on the longest level, its first frame run.
GameManager& Longest(Engine& engine) {
    const int level = TowerGame::GameSettings::Load()->maxHardnessLevelNumber;
    TowerGame::SaveController::SetPassedLevels(level);
    engine.Boot(kScene);
    engine.Frame(kFrameTime);
    return *Object::FindObjectOfType<GameManager>();
}

void Hold(bool down) {
    Input::FeedMousePosition({Screen::width() / 2.0f, Screen::height() / 2.0f});
    Input::FeedMouseButton(0, down);
}

// The tower without obstacles, so that a smash goes on until the level is won.
void ClearObstacles(GameManager& game) {
    for (const auto& entry : game.generatedLevelSteps) {
        if (entry.index < 0 || !entry.step) continue;
        for (int i = 0; i < entry.step->transform()->childCount(); ++i) {
            entry.step->transform()->GetChild(i)->gameObject()->SetName("Platform_0");
        }
    }
}

// A level of the longest length, smashed from the start; the level again when it has been won.
void Smash(Engine& engine, GameManager& game) {
    if (game.endingType != EndingTypes::NONE || !game.isGameStartMenuDisabled) {
        game.LoadLevel(game.currentLevel);
        Hold(true);
        engine.Frame(kFrameTime);
        engine.Frame(kFrameTime);
    }
    ClearObstacles(game);
}

void BM_GameFrameBouncing(benchmark::State& state) {
    Engine& engine = Engine::Reset();
    GameManager& game = Longest(engine);
    for (auto _ : state) engine.Frame(kFrameTime);
    state.counters["rings"] = static_cast<double>(game.generatedLevelSteps.size());
    Engine::Shutdown();
}
BENCHMARK(BM_GameFrameBouncing)->Unit(benchmark::kMicrosecond);

void BM_GameFrameSmashing(benchmark::State& state) {
    Engine& engine = Engine::Reset();
    GameManager& game = Longest(engine);
    Smash(engine, game);
    for (auto _ : state) {
        if (game.endingType != EndingTypes::NONE) {
            state.PauseTiming();
            Smash(engine, game);
            state.ResumeTiming();
        }
        engine.Frame(kFrameTime);
    }
    Hold(false);
    Engine::Shutdown();
}
BENCHMARK(BM_GameFrameSmashing)->Unit(benchmark::kMicrosecond);

// One frame of the scene as the window shows it, drawn and presented by the software renderer.
void DrawFrames(benchmark::State& state, bool smashing) {
    Engine& engine = Engine::Reset();
    auto renderer = Render::Renderer::CreateWindow({.size = {540, 960}, .offscreen = true});
    Screen::SetSize(540, 960);
    GameManager& game = Longest(engine);
    if (smashing) {
        Smash(engine, game);
        for (int i = 0; i < 20; ++i) engine.Frame(kFrameTime);
    }
    for (auto _ : state) {
        renderer->Draw(Render::CaptureScene(renderer->screenSize(), renderer->fontMetrics()));
        renderer->Present();
    }
    Hold(false);
    state.SetLabel(renderer->backendName());
    state.counters["triangles"] = renderer->stats().sceneTriangles;
    state.counters["drawn"] = renderer->stats().trianglesDrawn;
    state.counters["ui"] = renderer->stats().uiItems;
    renderer.reset();
    Engine::Shutdown();
}

// Meteor mode two thirds of a second into a smash of the longest level, a ring breaking every frame.
void DrawMeteorMode(benchmark::State& state) {
    Engine& engine = Engine::Reset();
    auto renderer = Render::Renderer::CreateWindow({.size = {540, 960}, .offscreen = true});
    Screen::SetSize(540, 960);
    GameManager& game = Longest(engine);
    game.settings->breakingBonusMax = 0.2f;
    game.settings->MeteorGenerateTimeCounterRandomMax = 0.1f;
    Smash(engine, game);
    for (int i = 0; i < 40; ++i) engine.Frame(kFrameTime);
    for (auto _ : state) {
        renderer->Draw(Render::CaptureScene(renderer->screenSize(), renderer->fontMetrics()));
        renderer->Present();
    }
    Hold(false);
    state.SetLabel(renderer->backendName());
    state.counters["meteor_mode"] = game.isBreakingBonusConsuming;
    state.counters["garbage"] = game.GarbageObjects ? game.GarbageObjects->transform()->childCount() : 0;
    state.counters["triangles"] = renderer->stats().sceneTriangles;
    renderer.reset();
    Engine::Shutdown();
}

void BM_GameRenderedFrameAtTheStart(benchmark::State& state) { DrawFrames(state, false); }
BENCHMARK(BM_GameRenderedFrameAtTheStart)->Unit(benchmark::kMillisecond);

void BM_GameRenderedFrameSmashing(benchmark::State& state) { DrawFrames(state, true); }
BENCHMARK(BM_GameRenderedFrameSmashing)->Unit(benchmark::kMillisecond);

void BM_GameRenderedFrameMeteorMode(benchmark::State& state) { DrawMeteorMode(state); }
BENCHMARK(BM_GameRenderedFrameMeteorMode)->Unit(benchmark::kMillisecond);

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Levels 0 to 9 from the start screen to the next level's, each smashed through without its obstacles; the scene
// as the program has it but for the reward layer.
void BM_TenLevelsInARow(benchmark::State& state) {
    Engine& engine = Engine::Reset();
    TowerGame::SaveController::SetPassedLevels(0);
    engine.Boot(kScene);
    engine.Frame(kFrameTime);
    GameManager& game = *Object::FindObjectOfType<GameManager>();
    double first = 0;
    long frames = 0;
    for (auto _ : state) {
        for (int level = 0; level < 10; ++level) {
            Hold(true);
            while (game.endingType == EndingTypes::NONE && frames < 60L * 60 * 30) {
                ClearObstacles(game);
                engine.Frame(kFrameTime);
                ++frames;
            }
            Hold(false);
            // The debris settles, then the end screen's button leads to the next level.
            for (int i = 0; i < 180; ++i) engine.Frame(kFrameTime);
            game.RestartGame();
            for (int i = 0; i < 90 && game.currentLevel == level; ++i, ++frames) engine.Frame(kFrameTime);
            frames += 180;
            if (level == 0) first = ResidentMegabytes();
        }
    }
    state.counters["levels"] = game.currentLevel;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["rss_mb_after_1"] = first;
    state.counters["rss_mb_after_10"] = ResidentMegabytes();
    Engine::Shutdown();
}
BENCHMARK(BM_TenLevelsInARow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
