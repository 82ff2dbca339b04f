// The longest level of the game's settings: generating it (the ring lines, the queue and the first rings built), and
// one fixed step of the physics while it plays: its top ring solid under the ball's trigger, 200 broken pieces
// falling.

#include <benchmark/benchmark.h>

#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "game/SaveController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/detail/PhysicsWorld.h"

namespace {

using namespace Platform;
using TowerGame::GameManager;
using TowerGame::GameSettings;

// The level at which the length curves end: the most rings.
int LongestLevel() { return GameSettings::Load()->maxHardnessLevelNumber; }

GameManager* NewLevel(int level) {
    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    // Generation only: the manager's play stays off.
    manager->SetEnabled(false);
    manager->currentLevel = level;
    manager->trapOccurenceDecreaser = manager->GetDifficult();
    manager->GeneratedObjects = GameObject::Create("GeneratedObjects");
    manager->CoinContainer = GameObject::Create("CoinContainer");
    return manager;
}

void BM_GenerateLongestLevel(benchmark::State& state) {
    Engine& engine = Engine::Reset();
    engine.Boot();
    const int level = LongestLevel();
    TowerGame::SaveController::SetPassedLevels(level);
    std::size_t rings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameManager* manager = NewLevel(level);
        state.ResumeTiming();
        manager->TriggerLiveAutoGenerator();
        state.PauseTiming();
        rings = manager->generatedLevelSteps.size() - 1 + manager->stepGenerationQueue.size();
        Object::Destroy(manager->GeneratedObjects.get());
        Object::Destroy(manager->CoinContainer.get());
        Object::Destroy(manager->gameObject());
        engine.Frame(0);
        state.ResumeTiming();
    }
    state.counters["rings"] = static_cast<double>(rings);
    state.counters["built"] = GameSettings::Load()->stepGenerationCountOnInitializing;
    Engine::Shutdown();
}
BENCHMARK(BM_GenerateLongestLevel)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepOfTheLongestLevel(benchmark::State& state) {
    const auto falling = static_cast<int>(state.range(0));
    Engine& engine = Engine::Reset();
    engine.Boot();
    const int level = LongestLevel();
    TowerGame::SaveController::SetPassedLevels(level);
    const GameSettings& settings = *GameSettings::Load();
    GameManager* manager = NewLevel(level);
    manager->TriggerLiveAutoGenerator();

    // The ball pressed onto the top ring.
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 0.2f, settings.playerPositionOnZAxis});
    auto* trigger = ball->AddComponent<SphereCollider>();
    trigger->SetCenter({0, settings.templates.ballRadius, 0});
    trigger->SetRadius(settings.templates.ballRadius + settings.templates.ballTriggerReach);
    trigger->SetIsTrigger(true);

    // Broken pieces: no collider, unfrozen, gravity on, pushed out and spun as a break pushes them.
    GameObject* garbage = GameObject::Create("GarbageObjects");
    const GameManager::Step& pattern = settings.platformSamples[static_cast<std::size_t>(manager->GetPatternID())];
    for (int i = 0; i < falling; ++i) {
        GameObject* piece = Object::Instantiate(pattern.normalPlatformSample.Value(), garbage->transform());
        piece->transform()->SetLocalEulerAngles({0, 360.0f / pattern.count * static_cast<float>(i), 0});
        GameObject* mesh = piece->transform()->GetChild(0)->gameObject();
        Object::Destroy(mesh->GetComponent<Collider>());
        auto* body = mesh->AddComponent<Rigidbody>();
        body->AddForce({800 * settings.stepXAxisForceMultiplier, 3500 * settings.stepYAxisForceMultiplier, 0});
        body->AddRelativeTorque({-300.0f * static_cast<float>(1 + i % 10), 0, 0});
    }
    engine.Frame(0);
    auto& physics = detail::PhysicsWorld::Current();
    const float dt = Time::fixedDeltaTime();
    for (auto _ : state) physics.Step(dt);
    Engine::Shutdown();
}
BENCHMARK(BM_PhysicsStepOfTheLongestLevel)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
