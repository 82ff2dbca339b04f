/*
 * Boots the game scene without a window and drives it by feeding pointer input and running single
 * frames. SetUp installs the recorders, clears state that outlives a test, registers a manifest of
 * fakes when the reward layer is wanted, and only then boots; TearDown undoes this after the
 * engine has stopped. The play helpers build on each other: Hold and Frame carry HoldUntil, which
 * carries BreakUntil, which carries LoseWith and Win. They read the tower from the children of
 * GeneratedObjects, where the ending platform counts as one more child than the rings.
 */
#include "GameSceneFixture.h"

#include <cmath>
#include <stdexcept>

#include "core/app/App.h"
#include "core/app/ModuleRegistry.h"
#include "game/GameScene.h"
#include "game/MyPemble.h"
#include "game/SaveController.h"
#include "game/StartLevelController.h"
#include "platform/analytics/AppMetrica.h"
#include "platform/base/Math.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Screen.h"
#include "rewards/lottery/Lottery.h"
#include "rewards/sdk/Klembor.h"
#include "support/AppManifest.h"

// Pairs each fake with the interface it stands in for; TestManifest links the same pairs into the
// manifest's slots.
TOWER_MODULE(TestSupport::ScriptedAdsManager, OrvaneFramework::IAdsManager)
TOWER_MODULE(TestSupport::ScriptedProgressTracker, OrvaneFramework::IProgressTracker)
TOWER_MODULE(TowerGame::Testing::CountingRateUs, OrvaneFramework::IRateUsManager)
TOWER_MODULE(TestSupport::HeldStart, OrvaneFramework::IInstallReferrerProvider)

namespace TowerGame::Testing {

using OrvaneFramework::App;
using Platform::GameObject;

namespace {

constexpr std::string_view kSceneWithoutRewards = "GameSceneWithoutRewards";

// The variable exists only for its initializer, which registers the scene as the program loads,
// before a test can boot it by name. Build(false) leaves the reward bootstrap out.
const bool registered =
    Platform::SceneManager::Register(std::string(kSceneWithoutRewards), [] { GameScene::Build(false); });

template <class T>
T& Module() {
    // Covers both a missing application, as in a fixture without the reward layer, and an
    // application without this module. Either ends in an exception that names the type instead of
    // a null reference.
    auto* module = App<>::Core() ? App<>::Core()->GetModule<T>() : nullptr;
    if (!module) throw std::logic_error("the application has no " + Platform::TypeName<T>());
    return *module;
}

// The program's manifest with the fakes in the slots the game uses, and nothing in those that need a backend.
std::unique_ptr<Platform::Object> TestManifest(bool held) {
    using namespace OrvaneFramework;
    using namespace TestSupport;
    // Starts from the program's own manifest, so a slot not named below keeps the module that the
    // game ships with.
    auto manifest = AppManifest();
    manifest->ads = LinkIf<ScriptedAdsManager, IAdsManager>(true);
    manifest->progress = LinkIf<ScriptedProgressTracker, IProgressTracker>(true);
    manifest->rateUs = LinkIf<CountingRateUs, IRateUsManager>(true);
    manifest->installReferrer = LinkIf<HeldStart, IInstallReferrerProvider>(held);
    // An empty link leaves the slot without a module, so the boot starts nothing that would call a
    // backend.
    for (ModuleLink* slot : {&manifest->auth, &manifest->wallet, &manifest->script, &manifest->cloudConfig,
                             &manifest->privacy, &manifest->analytics, &manifest->notifications, &manifest->offerWall,
                             &manifest->offerWallReceiver, &manifest->adsLogger, &manifest->customOfferWall}) {
        *slot = {};
    }
    return manifest;
}

}  // namespace

void RecordingVibrator::Vibrate(std::int64_t milliseconds) { calls.push_back(std::to_string(milliseconds)); }

void RecordingVibrator::Vibrate(std::span<const std::int64_t> pattern, int repeat) {
    std::string line = "pattern ";
    // The comma goes in front of each value but the first: 600 and 300 with repeat 1 give "pattern
    // 600,300 repeat 1".
    for (std::size_t i = 0; i < pattern.size(); ++i) line += (i ? "," : "") + std::to_string(pattern[i]);
    calls.push_back(line + " repeat " + std::to_string(repeat));
}

Platform::Testing::HeadlessOptions GameSceneTest::Options() {
    Platform::Testing::HeadlessOptions options;
    options.engine.systemLanguage = Platform::SystemLanguage::English;
    // SetUp boots the scene itself, once the manifest is registered and the scene's name is
    // chosen.
    options.boot = false;
    return options;
}

// The tests of one process share the statics of the application, the reward layer and the game, so
// they are reset before the engine starts. The recorders are installed before the boot to catch
// calls from the first frame on.
void GameSceneTest::SetUp() {
    vibrator_ = std::make_shared<RecordingVibrator>();
    Platform::Device::Vibrator::SetService(vibrator_);
    analytics_ = std::make_shared<Platform::Analytics::RecordingEventSink>();
    Platform::Analytics::Events::SetSink(analytics_);
    App<>::ResetStatics();
    KlemborSDK::Klembor::ResetStatics();
    // The fortune wheel's window starts the lotteries with the reward layer.
    KlemborSDK::Lottery::ResetStatics();
    MyPemble::ResetStatics();
    EngineTest::SetUp();
    // A fresh promise for each test: one already resolved by an earlier test would let a held boot
    // run straight through.
    TestSupport::HeldStart::Gate() = OrvaneFramework::Promise<>::Create();
    if (RewardLayer()) {
        // HoldRewardBoot is asked once, here, and its answer travels with the factory. The id is
        // kept so that TearDown can take the registration back.
        manifest_ =
            Platform::Resources::Register("ModuleManifest", [held = HoldRewardBoot()] { return TestManifest(held); });
    }
    engine().Boot(RewardLayer() ? GameScene::Name : kSceneWithoutRewards);
    Frame();
    game_ = Platform::Object::FindObjectOfType<GameManager>();
    // When this fails the test body is skipped but TearDown still runs, which is why TearDown
    // doesn't touch game_.
    ASSERT_NE(game_, nullptr);
}

void GameSceneTest::TearDown() {
    // The fed button state belongs to the platform and not to this fixture, so a pointer left down
    // would carry over into the next test.
    Release();
    EngineTest::TearDown();
    App<>::ResetStatics();
    KlemborSDK::Klembor::ResetStatics();
    KlemborSDK::Lottery::ResetStatics();
    // Still 0 in a fixture without the reward layer, where nothing was registered.
    if (manifest_) Platform::Resources::Unregister(manifest_);
    Platform::Device::Vibrator::SetService(nullptr);
    Platform::Analytics::Events::SetSink(nullptr);
}

std::vector<std::string> GameSceneTest::AnalyticsEvents() const {
    std::vector<std::string> names;
    for (const auto& event : analytics_->EventsOf(Platform::Analytics::AppMetrica::kSdkName))
        names.push_back(event.name);
    return names;
}

// Reads the events twice, from the log and from the recorded sink, and expects the same names in
// the same order. A log line ending in "Logged event - lose" is cut to "lose". A mismatch is
// reported without stopping the test, and the sink's list is returned.
std::vector<std::string> GameSceneTest::Events() {
    constexpr std::string_view logged = "[MyPemble Logger]: Logged event - ";
    std::vector<std::string> lines;
    for (const std::string& line : log().Messages(Platform::LogType::Log)) {
        if (line.starts_with(logged)) lines.push_back(line.substr(logged.size()));
    }
    EXPECT_EQ(lines, AnalyticsEvents());
    return AnalyticsEvents();
}

void GameSceneTest::AdvertReady(bool pays) {
    // Assigning replaces whatever is left of the script, so two calls in a row still leave one
    // advert ready.
    Ads().script = {OrvaneFramework::RewardedShowResult::Success};
    Ads().loadingWindowAnswer = pays;
}

void GameSceneTest::BreakUntil(int ringsLeft) {
    StartPlaying();
    // Rings built as others break are cleared too.
    ASSERT_TRUE(HoldUntil([&] {
        ClearObstacles();
        // The extra one is the ending platform: LoseWith(20) waits for 21 children, and Win, with
        // no ring left, for 1. The pointer stays down when this returns.
        return game().GeneratedObjects->transform()->childCount() <= ringsLeft + 1;
    }));
}

void GameSceneTest::LoseWith(int ringsLeft) {
    BreakUntil(ringsLeft);
    ASSERT_EQ(game().GeneratedObjects->transform()->childCount(), ringsLeft + 1);
    // The pointer is still down from BreakUntil and no frame runs in between, so the ball meets
    // the ring as an obstacle on its next hit.
    MakeRing(*TopRing(), true);
    ASSERT_TRUE(HoldUntil([&] { return game().endingType != EndingTypes::NONE; }));
    Release();
    ASSERT_EQ(game().endingType, EndingTypes::GAMEOVER);
}

void GameSceneTest::Win() {
    BreakUntil(0);
    Release();
    Frames(2);
    ASSERT_EQ(game().endingType, EndingTypes::COMPLETE);
}

void GameSceneTest::ReleaseRewardBoot() {
    // Resolving only opens the gate; the boot goes on in the frames that follow.
    TestSupport::HeldStart::Gate().Resolve();
    Frames(3);
}

TestSupport::ScriptedAdsManager& GameSceneTest::Ads() { return Module<TestSupport::ScriptedAdsManager>(); }
TestSupport::ScriptedProgressTracker& GameSceneTest::Tracker() {
    return Module<TestSupport::ScriptedProgressTracker>();
}
CountingRateUs& GameSceneTest::RateUs() { return Module<CountingRateUs>(); }

void GameSceneTest::Load(int level, int passed) {
    // The progress is saved before the level loads, so that the load already finds it.
    SaveController::SetPassedLevels(passed);
    // As the end screens' button does.
    if (game().levelController) game().levelController->GiveSecondChance();
    game().LoadLevel(level);
    Frame();
}

void GameSceneTest::Hold() {
    // The position is fed before the button so that the press lands in the middle of the screen
    // and not where the pointer was last.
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

// Never lets go by itself, so that calls can be chained within one press; the caller releases the
// pointer when it is done.
bool GameSceneTest::HoldUntil(const std::function<bool()>& done, int limit) {
    Hold();
    return FramesUntil(done, limit);
}

bool GameSceneTest::FramesUntil(const std::function<bool()>& done, int limit) {
    // The condition is checked before each frame and once more after the last. One that already
    // holds costs no frame, and the default limit of 600 allows ten seconds of play.
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

GameObject* GameSceneTest::TopRing() const {
    Platform::Transform& tower = *game_->GeneratedObjects->transform();
    // The first child is the highest ring still standing. Once the rings are gone it is the ending
    // platform, and an empty tower gives null.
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

bool GameSceneTest::ObstacleNearTheBall(float margin) const {
    const GameObject* ring = TopRing();
    if (!ring || !game_->Player) return false;
    // In the ring's own space the tower's turning drops out, so the ball's angle can be compared
    // directly with the pieces' local angles. Taking x before z in atan2 measures from the z axis,
    // as a turn about y does.
    const Platform::Vector3 ball = ring->transform()->InverseTransformPoint(game_->Player->transform()->position());
    const float toBall = std::atan2(ball.x, ball.z) * Platform::Mathf::Rad2Deg;
    const int count = ring->transform()->childCount();
    for (int j = 0; j < count; ++j) {
        const Platform::Transform& piece = *ring->transform()->GetChild(j);
        if (piece.name() != "Platform_1") continue;
        // Half the share of the circle that one piece takes: with 12 pieces that is 15 degrees, so
        // a margin of 5 accepts pieces whose middle is less than 20 degrees from the ball.
        // DeltaAngle wraps around, so 350 and 10 are 20 apart.
        const float half = 180.0f / static_cast<float>(count);
        if (std::fabs(Platform::Mathf::DeltaAngle(piece.localEulerAngles().y, toBall)) < half + margin) return true;
    }
    return false;
}

bool GameSceneTest::BallDown() const {
    // The exact comparison is meant for a ball placed at this very height; one that is merely
    // passing close to it doesn't count.
    return game_->Player && game_->Player->transform()->position().y == GameManager::kBounceHeight;
}

int GameSceneTest::BrokenRings() const {
    if (!game_->GarbageObjects) return 0;
    // Meteors fly there too.
    const Platform::Transform& garbage = *game_->GarbageObjects->transform();
    int rings = 0;
    // CompareTag gives a bool, which adds 1 for a broken ring and 0 for anything else kept there.
    for (int i = 0; i < garbage.childCount(); ++i) rings += garbage.GetChild(i)->CompareTag(GameManager::kBrokenStepTag);
    return rings;
}

}  // namespace TowerGame::Testing
