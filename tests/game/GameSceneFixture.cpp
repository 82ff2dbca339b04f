#include "GameSceneFixture.h"

#include "game/GameScene.h"
#include "game/SaveController.h"
#include "game/StartLevelController.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Screen.h"

namespace TowerGame::Testing {

using Platform::GameObject;

void RecordingVibrator::Vibrate(std::int64_t milliseconds) { calls.push_back(std::to_string(milliseconds)); }

void RecordingVibrator::Vibrate(std::span<const std::int64_t> pattern, int repeat) {
    std::string line = "pattern ";
    for (std::size_t i = 0; i < pattern.size(); ++i) line += (i ? "," : "") + std::to_string(pattern[i]);
    calls.push_back(line + " repeat " + std::to_string(repeat));
}

Platform::Testing::HeadlessOptions GameSceneTest::Options() {
    Platform::Testing::HeadlessOptions options;
    options.firstScene = std::string(GameScene::Name);
    return options;
}

void GameSceneTest::SetUp() {
    vibrator_ = std::make_shared<RecordingVibrator>();
    Platform::Device::Vibrator::SetService(vibrator_);
    EngineTest::SetUp();
    Frame();
    game_ = Platform::Object::FindObjectOfType<GameManager>();
    ASSERT_NE(game_, nullptr);
}

void GameSceneTest::TearDown() {
    Release();
    EngineTest::TearDown();
    Platform::Device::Vibrator::SetService(nullptr);
}

void GameSceneTest::Load(int level, int passed) {
    SaveController::SetPassedLevels(passed);
    // As the end screens' button does.
    if (game().levelController) game().levelController->GiveSecondChance();
    game().LoadLevel(level);
    Frame();
}

void GameSceneTest::Hold() {
    Platform::Input::FeedMousePosition(
        {static_cast<float>(Platform::Screen::width()) / 2, static_cast<float>(Platform::Screen::height()) / 2});
    Platform::Input::FeedMouseButton(0, true);
}

void GameSceneTest::Release() { Platform::Input::FeedMouseButton(0, false); }

void GameSceneTest::StartPlaying() {
    Hold();
    Frame();
    Frame();
    ASSERT_TRUE(game().isGameStartMenuDisabled);
}

bool GameSceneTest::HoldUntil(const std::function<bool()>& done, int limit) {
    Hold();
    return FramesUntil(done, limit);
}

bool GameSceneTest::FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

GameObject* GameSceneTest::TopRing() const {
    Platform::Transform& tower = *game_->GeneratedObjects->transform();
    return tower.childCount() > 0 ? tower.GetChild(0)->gameObject() : nullptr;
}

void GameSceneTest::MakeRing(GameObject& ring, bool obstacle) {
    for (int i = 0; i < ring.transform()->childCount(); ++i) {
        ring.transform()->GetChild(i)->gameObject()->SetName(obstacle ? "Platform_1" : "Platform_0");
    }
}

void GameSceneTest::ClearObstacles() {
    for (const StepReferenceToGame& entry : game().generatedLevelSteps) {
        if (entry.index >= 0 && entry.step) MakeRing(*entry.step, false);
    }
}

bool GameSceneTest::BallDown() const {
    return game_->Player && game_->Player->transform()->position().y == GameManager::kBounceHeight;
}

int GameSceneTest::BrokenRings() const {
    return game_->GarbageObjects ? game_->GarbageObjects->transform()->childCount() : 0;
}

}  // namespace TowerGame::Testing
