#pragma once

// The game scene headless, frame by frame at 60 frames a second, with the pointer scripted, the vibrator recorded
// and the level that the generator makes from the game's own settings and seed.
//
//     class MyTest : public GameSceneTest {};
//     TEST_F(MyTest, Smashes) {
//         Load(3);
//         HoldUntil([&] { return game().ScoreValue >= 4; });
//     }
//
// Without the reward layer by default; a fixture whose RewardLayer() is true plays the scene as the program has it,
// its bootstrap booting the reward application with scripted adverts (Ads()), progress tracker (Tracker()) and rate-us
// prompt (RateUs()) in the manifest's slots for them, and nothing in the slots that need a backend. Its boot may be
// held (HoldRewardBoot()) until the test lets it finish.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/app/Module.h"
#include "core/modules/IRateUsManager.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "platform/analytics/Events.h"
#include "platform/device/Vibrator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "support/HeadlessEngine.h"
#include "support/HeldStart.h"
#include "support/ScriptedAdsManager.h"
#include "support/ScriptedProgressTracker.h"

namespace TowerGame::Testing {

// What the game asked of the vibrator, one line per call: "3", "pattern 600,300,600,300 repeat 1", "cancel".
class RecordingVibrator final : public Platform::Device::IVibrator {
public:
    std::vector<std::string> calls;
    void Vibrate(std::int64_t milliseconds) override;
    void Vibrate(std::span<const std::int64_t> pattern, int repeat) override;
    void Cancel() override { calls.emplace_back("cancel"); }
};

// Counts the requests to rate the game.
class CountingRateUs : public OrvaneFramework::Module, public virtual OrvaneFramework::IRateUsManager {
public:
    int requests = 0;
    OrvaneFramework::IPromise<bool> TryToRateUs() override {
        ++requests;
        return OrvaneFramework::Promise<bool>::Resolved(false);
    }
};

class GameSceneTest : public Platform::Testing::EngineTest {
protected:
    virtual bool RewardLayer() const { return false; }
    // With the reward layer: its boot waits for ReleaseRewardBoot.
    virtual bool HoldRewardBoot() const { return false; }
    void ReleaseRewardBoot();
    Platform::Testing::HeadlessOptions Options() override;
    // The scene's first frame has run: level 0 (no level passed) stands on the start screen.
    void SetUp() override;
    void TearDown() override;

    GameManager& game() const { return *game_; }
    GameSettings& settings() { return *game_->settings; }
    RecordingVibrator& vibrator() { return *vibrator_; }
    // The names of the events the game sent to the app-analytics service, in order.
    std::vector<std::string> AnalyticsEvents() const;
    void ClearAnalytics() { analytics_->Clear(); }
    TestSupport::ScriptedAdsManager& Ads();
    TestSupport::ScriptedProgressTracker& Tracker();
    CountingRateUs& RateUs();

    // Level `level` with `passed` levels passed, on the start screen after one frame (the end screens hidden).
    void Load(int level, int passed = 0);
    // The pointer in the middle of the screen goes down (or up) for the next frame.
    void Hold();
    void Release();
    // Begins play with a press on the start screen's touch area, and keeps the pointer down.
    void StartPlaying();
    // Frames with the pointer down until `done` holds; false when it did not within `limit` frames.
    bool HoldUntil(const std::function<bool()>& done, int limit = 600);
    bool FramesUntil(const std::function<bool()>& done, int limit = 600);

    // The analytics events the game sent, in order; each is in the log as well.
    std::vector<std::string> Events();
    // With the reward layer: an advert is ready, and the next ones pay (true) or not.
    void AdvertReady(bool pays = true);
    // Holds through the level, its obstacles cleared, until `ringsLeft` rings stand.
    void BreakUntil(int ringsLeft);
    // Holds through the level until `ringsLeft` rings stand, then loses on the top one, which is all obstacles.
    void LoseWith(int ringsLeft);
    // Holds through the whole level, and lets go.
    void Win();

    // The ring at the top of the tower.
    Platform::GameObject* TopRing() const;
    // Every piece of the ring becomes an obstacle (or a normal piece): what the ball reads from their names.
    static void MakeRing(Platform::GameObject& ring, bool obstacle);
    // Every ring standing in the tower gets normal pieces only.
    void ClearObstacles();
    // Whether an obstacle of the top ring lies within `margin` degrees of the ball's side of the tower.
    bool ObstacleNearTheBall(float margin) const;
    // The ball stands on the top ring, pressing.
    bool BallDown() const;
    // Rings broken so far in this level (they wait under "GarbageObjects" until they go).
    int BrokenRings() const;

private:
    GameManager* game_ = nullptr;
    std::shared_ptr<RecordingVibrator> vibrator_;
    Platform::Resources::RegistrationId manifest_ = 0;
    std::shared_ptr<Platform::Analytics::RecordingEventSink> analytics_;
};

}  // namespace TowerGame::Testing
