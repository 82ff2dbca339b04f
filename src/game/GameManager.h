#pragma once

// The tower game's scene component: it runs a level. A ball bounces on the top ring of a tower of rotating rings;
// while the player holds the screen it presses down and smashes the ring it touches; pressing on an obstacle piece
// for 0.2 s loses, and when only the ending platform is left the level is won. Pressing fills a breaking bonus whose
// full bar starts meteor mode (obstacles break and score), a fast smash onto an obstacle of a ring that has not risen
// yet is forgiven (the tolerance pulse), breaking rings charges the super boom, and a lost level may go on once
// after a rewarded advert (the second chance).
//
// Play. The game counts its motion per frame at 60 frames per second (ring turns, camera steps, moves toward a
// target), so the game scene keeps the engine's target frame rate at 60 whatever else sets it. Every frame: the
// stars, then the rings turn and the camera follows the hold value, then the ball bounces (free bounce) or presses
// down; a ring is examined only on frames in which the pressing ball stands exactly at its bounce height. The
// containers "GeneratedObjects" and "CoinContainer" rise as rings go, so that the top ring is brought to height 0;
// broken rings move under "GarbageObjects", fall apart and are destroyed a little later. Sounds go through the
// scene's AudioManager (gated by the music switch), vibrations through the device's vibrator (gated by the
// vibration switch; a pause of the app cancels any).
//
// Generation. Every level is made from its index. The engine's generator is seeded from the index, one text line is
// written per ring (rotation speed, angle offset, pattern, two colours, two scales, obstacle layout), the lines are
// read back into a queue of ring descriptions, and the first rings are built; GenerateStep builds one more ring each
// time one breaks, and the ending platform once the queue runs dry. The same index, seed and number of levels passed
// give the same rings, but for the colour scheme and the scale curve, which are picked by a clock-seeded generator.
// The engine's generator is left as it was found.
//
// The editor values live in a GameSettings asset (GameSettings.h), loaded from Resources "Game/GameSettings" when
// none is set before Awake. Settings without patterns, colour pairs or scale curves, or with a pattern of fewer than
// one piece, are reported at Awake with one error line, and no level is generated. The scene's objects (camera,
// light, labels, bars, buttons, the touch area) are set by the scene that holds the GameManager (GameScene.h).
//
// Scene form of a built tower: under "GeneratedObjects" one object "Step" per ring at (0, y, 0), turned (0, angle, 0)
// and scaled (scaleX, 1, scaleZ); under it one piece per slot j, "Platform_1" (obstacle) or "Platform_0", turned
// (0, 360 / count * j, 0); the piece's first child carries its mesh, material and collider. The ending platform
// stands 0.8 below the last ring; coins stand under "CoinContainer".

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/Link.h"
#include "game/CreatorScript.h"
#include "platform/base/AnimationCurve.h"
#include "platform/base/Math.h"
#include "platform/base/Random.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace Platform {
class Camera;
class Image;
class Light;
class Slider;
class Text;
}  // namespace Platform

namespace Plugins::RecommendedGamesBlock::Scripts {
class RecommendedGamesService;
}

namespace TowerGame {

class AudioManager;
class BonusSkinPanel;
class GameSettings;
class LevelUIController;
class LevelsProgress;
class StartLevelController;

enum class EndingTypes { NONE = 0, COMPLETE = 1, GAMEOVER = 2 };
BOOST_DESCRIBE_ENUM(EndingTypes, NONE, COMPLETE, GAMEOVER)

// The stages of the super boom: the ball rises, swells, then dives through the rings.
enum class superBoomState { Waiting = 0, GoToUp = 1, OnStayAnimation = 2, GoToEnd = 3 };
BOOST_DESCRIBE_ENUM(superBoomState, Waiting, GoToUp, OnStayAnimation, GoToEnd)

// One ring waiting in the queue.
struct StepGeneration {
    // Degrees per frame, signed.
    float rotationSpeed = 0;
    // The pattern (GameManager::Step) by its index.
    int stepIndex = 0;
    // Degrees: the ring's turn relative to the ring above it.
    float stepAngle = 0;
    float scaleX = 1;
    float scaleZ = 1;
    Platform::Color stepColor;
    Platform::Color obstacleColor;
    // One per piece.
    std::vector<bool> isObstacleArray;

    StepGeneration() = default;
    StepGeneration(float rotationSpeed, int stepIndex, float stepAngle, Platform::Color stepColor,
                   Platform::Color obstacleColor, float scaleX, float scaleZ, std::vector<bool> isObstacleArray);
};

// A ring that stands in the tower.
struct StepReferenceToGame {
    float rotationSpeed = 0;
    // The pattern index; -1 for the ending platform.
    int index = 0;
    Platform::ObjectPtr<Platform::GameObject> step;

    StepReferenceToGame(float rotationSpeed, int index, Platform::GameObject* step);
};

class GameManager : public Platform::Behaviour {
public:
    // One ring pattern.
    struct Step {
        // Pieces per ring, spaced 360 / count degrees apart.
        int count = 0;
        // Vertical distance between consecutive rings of this pattern.
        float height = 0;
        OrvaneFramework::PrefabLink normalPlatformSample;
        OrvaneFramework::PrefabLink obstaclePlatformSample;
    };

    static constexpr std::string_view kGeneratedObjectsName = "GeneratedObjects";
    static constexpr std::string_view kCoinContainerName = "CoinContainer";
    static constexpr std::string_view kGarbageObjectsName = "GarbageObjects";
    // The tag of a ring that has been broken.
    static constexpr std::string_view kBrokenStepTag = "WillBeDeletedStep";
    // How far the ending platform stands below the last ring.
    static constexpr float kEndingPlatformDrop = 0.8f;
    // The height of the ball's bottom above the top ring while it presses, and at the ground of its bounce.
    static constexpr float kBounceHeight = 0.2f;
    // How far the containers rise at a break, and at most per frame of the free bounce.
    static constexpr float kRiseOnBreak = 0.198f;
    static constexpr float kRisePerFrame = 0.2f;
    // Seconds of pressing on an obstacle that lose.
    static constexpr float kObstacleWait = 0.2f;
    // Seconds the ball keeps pressing after the finger is lifted.
    static constexpr float kEasyTouchBonus = 0.07f;
    // The super boom's charge: what a boom needs, and the most it holds.
    static constexpr float kSuperBoomCost = 50;
    static constexpr float kSuperBoomMax = 55;
    // The level index after whose win the player is asked to rate the game.
    static constexpr int kRateUsLevel = 8;

    GameManager() = default;
    GameManager(const GameManager& other);

    // The editor values (a new GameManager loads them from the resources).
    Platform::ObjectPtr<GameSettings> settings;
    // The level numbers at both ends of the progress bar.
    Platform::ObjectPtr<Platform::Text> levelIndicatorSource;
    Platform::ObjectPtr<Platform::Text> levelIndicatorTarget;

    // The level index, from 0.
    int currentLevel = 0;
    float trapOccurenceDecreaser = 0;
    // The sum of the heights of all the level's rings.
    float levelEnding = 0;
    std::deque<StepGeneration> stepGenerationQueue;
    // The rings that stand in the tower, top first, the ending platform last once built.
    std::vector<StepReferenceToGame> generatedLevelSteps;
    bool isEndingPlatformGenerated = false;
    // The colour of the normal pieces.
    Platform::Color CurrentStepColor = Platform::Color::white();
    // The coin line, kept across levels.
    int currentCoinInRow = 0;
    float lastCoinAngle = 0;
    Platform::ObjectPtr<Platform::GameObject> GeneratedObjects;
    Platform::ObjectPtr<Platform::GameObject> CoinContainer;
    // What the last generation wrote: the ring lines, and the colour scheme it picked (the camera's background
    // takes its normal gradient).
    std::string levelDescription;
    CreatorScript::AutoGeneratorColorPair levelColorPair;

    // The scene's objects.
    Platform::ObjectPtr<Plugins::RecommendedGamesBlock::Scripts::RecommendedGamesService> recGameService;
    Platform::ObjectPtr<Platform::Transform> CameraTransform;
    Platform::ObjectPtr<Platform::Camera> Camera;
    // Its intensity follows the breaking bonus.
    Platform::ObjectPtr<Platform::Light> sceneLight;
    // The breaking-bonus bar (its fill), and what is shown while meteor mode lasts.
    Platform::ObjectPtr<Platform::Image> breakBonus;
    Platform::ObjectPtr<Platform::GameObject> breakBonusWarning;
    // The running score, and the best-score line.
    Platform::ObjectPtr<Platform::Text> scoreValueText;
    Platform::ObjectPtr<Platform::Text> bestScoreText;
    // The level progress bar; its parent is the bar's frame.
    Platform::ObjectPtr<Platform::Slider> gameStateSlider;
    // The super-boom button, its tinted child and its fill.
    Platform::ObjectPtr<Platform::Image> SuperBoomBtn;
    Platform::ObjectPtr<Platform::Image> SuperBoomBtnChild;
    Platform::ObjectPtr<Platform::Image> SuperBoomBtnFill;
    // The start screen's overlay, and its full-screen touch area (PlayerClickDown and PlayerClickUp).
    Platform::ObjectPtr<Platform::GameObject> GameStartUI;
    Platform::ObjectPtr<Platform::GameObject> touchPanelObject;
    Platform::ObjectPtr<TowerGame::LevelsProgress> LevelsProgress;
    Platform::ObjectPtr<BonusSkinPanel> bonusSkinPanel;

    // Chosen when the manager is created: the background scheme of the breaking bonus (an index into the settings'
    // BackgroundColorsList).
    int BGRandomized = 0;
    // The breaking bonus's background colours, for the camera's background.
    Platform::Color overrideBottom;
    Platform::Color overrideTop;
    Platform::ObjectPtr<Platform::GameObject> Player;
    Platform::ObjectPtr<Platform::GameObject> CrackedPlayer;
    Platform::ObjectPtr<Platform::GameObject> GarbageObjects;
    Platform::ObjectPtr<Platform::GameObject> CenterCylinder;
    // Time within the current bounce, 0 to 1; -1 while pressing down.
    float playerTimeCounter = 0;
    // Accumulated breaking-bonus time, 0 to the settings' breakingBonusMax.
    float bonusBreakingTime = 0;
    // Meteor mode: the bonus is being spent and obstacles cannot lose.
    bool isBreakingBonusConsuming = false;
    // During one ring check: a ring broke or was forgiven.
    bool isNotFirstMovingSteps = false;
    // The level has ended, won or lost.
    bool isGameEnded = false;
    // The shake now added to the camera's angles.
    Platform::Vector3 cameraShakeAmount;
    // The second-chance countdown while it runs.
    Platform::Coroutine secondChanceCoroutine;
    // The ball's template and bounce curves, from the current skin.
    Platform::ObjectPtr<Platform::GameObject> playerSample;
    Platform::AnimationCurve playerBounceScaleXCurve;
    Platform::AnimationCurve playerBounceScaleYCurve;
    Platform::AnimationCurve playerRotationCurve;
    Platform::ObjectPtr<StartLevelController> levelController;
    Platform::ObjectPtr<AudioManager> audioManager;
    Platform::ObjectPtr<LevelUIController> levelUIController;
    // The hold value: it zooms and raises the camera.
    float clickInRow = 0;
    // The win has been reported to the level flow.
    bool isEnded = false;
    EndingTypes endingType = EndingTypes::NONE;
    float ScoreValue = 0;
    // Second chances left in this level.
    int secondChanceLimitCounter = 0;
    // Play has begun: the start overlay is gone.
    bool isGameStartMenuDisabled = false;
    // The start screen's touch area is pressed.
    bool isPlayerTouching = false;
    // The ring whose obstacle is being forgiven, and whether its pulse runs.
    Platform::ObjectPtr<Platform::GameObject> toleratedStep;
    bool isToleranceEffectActivated = false;
    // Seconds the ball has pressed on an obstacle.
    float additionaltimetoend = 0;
    // Seconds of pressing that go on after the finger is lifted.
    float EasyTouchBonus = 0;
    float SuperBoomAmmo = 0;
    superBoomState SuperBoomState = superBoomState::Waiting;
    // The super-boom effect, kept for later booms.
    Platform::ObjectPtr<Platform::GameObject> superBoomObj;
    // The star field's parent, "BackgroundStars".
    Platform::ObjectPtr<Platform::GameObject> StarParent;
    // Seconds of meteor-mode pressing since the last meteor, and the wait before the next one.
    float meteorTimeCounter = 0;
    float meteorRandomValue = 0;

    // Builds level levelNumber (from 0), or with -1 takes the level that already stands in the scene.
    void LoadLevel(int levelNumber);
    // The press and release of the start screen's touch area.
    void PlayerClickDown() { isPlayerTouching = true; }
    void PlayerClickUp() { isPlayerTouching = false; }
    // The super-boom button: starts a boom when the charge is at least kSuperBoomCost and no boom runs.
    void SuperBoom();
    // The second-chance button of the lose screen.
    void GiveSecondChance();
    // The button of the end screens: after a loss the level again, after a win the next one (with an interstitial
    // advert); nothing while the level has not ended.
    void RestartGame();
    // The next level at once, without the interstitial.
    void NextLevelWithoutAD();
    // Adds to the super-boom charge (at most kSuperBoomMax; no lower bound) and redraws the button.
    void SuperBoomUIAmmo(float ammo);

    // The star field behind the tower, made at scene start and moved every frame; meteors in meteor mode; a paint
    // splash at every bounce.
    void ShuffleStars();
    // One star under StarParent: anywhere in the box the first time, else just below it.
    void GenerateAStar(bool isFirstTime);
    void MovingStars();
    void AttemptToGenerateMeteor();
    void AddSplash(const Platform::Vector3& position);

    // The factor of the sideways push of a broken piece: 2 / bonusBreakingTime times the multiplier, times `a` on
    // the camera's side of the tower, kept to [0.2, 2]. Without bonus time (and for a result that is not a number)
    // the push is the strongest, 2.
    static float DebrisFactor(float bonusBreakingTime, float multiplier, float a, bool cameraSide);

    // Generates level currentLevel into the (new, empty) containers: fills the queue, adds to levelEnding, sets the
    // level labels and builds the first rings.
    void TriggerLiveAutoGenerator();
    // Builds up to `count` rings from the queue, from the top down.
    void GenerateStepsAsBulk(int count);
    // Builds the next ring of the queue under the lowest one; nothing when the queue is empty.
    void GenerateStep();
    // One coin at that height, on the coin line.
    void GenerateCoin(float stepYOffset);
    // 20 / levels passed: infinite while none is passed (no traps then).
    float GetDifficult() const;
    // The ring count of level currentLevel: a draw between the length curves, at least 1.
    int LevelLength();
    bool isTrapOccured(float levelIndex);
    bool isTrapOccuredForSpeed(float levelIndex);
    // Levels 1 on that are a multiple of bonusLevelNumber (none while it is below 1).
    bool IsBonusLevel() const;
    int GetPatternID() const;
    // The level that already stands in the scene (more than one scene loaded): its rings are read from the scene's
    // "GeneratedObjects"; the queue stays empty and isEndingPlatformGenerated stays false.
    void LoadPrebuiltLevel();

    // A trap's angle offset brought back: 360 or more becomes 360 - offset (400 gives -40), a negative one gets 360
    // added (-30 gives 330).
    static float WrapTrapOffset(float offset);
    // The first child of each piece of the ring gets a rigid body with gravity off and all motion frozen, and its
    // collider enabled: only the top ring can be touched. It also shows the whole of each piece (RingPieceMesh).
    static void MakeSolid(Platform::GameObject& ring);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    // Once per frame: the hold value, the rings' turn and the camera; then the ball.
    void StepUpdate();
    void PlayerUpdate();
    // The ball bounces on the top ring (b: the bonus value of this frame).
    void NotControledPlayerByTouching(float b);
    // The ball presses down, and once at its bounce height breaks what it touches.
    void ControledPlayerByTouching(float b);
    // One frame of the super boom.
    void SuperBoomStep(float b);
    void DestroyPlatform(float b);
    // Breaks, forgives or loses on the rings the ball touches.
    void PlatformBreakAndChecking();
    void PlatformBreakEffect(Platform::GameObject& ring);
    void GameEnd();
    // The containers move toward lifting the top ring to height 0, by at most kRisePerFrame.
    void RiseContainers();
    void RaiseContainersBy(float height);
    // The bar, the light and the background overrides from the bonus value: the bar from b, the rest from v.
    void ShowBonus(float b, float v);
    void SetBarFrameActive(bool active);
    void PlayMeteorParticles(bool play);
    void PlaySound(std::string_view name);
    // The device vibrates while the vibration switch is on; a pattern is cancelled after `cancelAfter` seconds.
    void Vibrate(std::int64_t milliseconds);
    void Vibrate(std::span<const std::int64_t> pattern, float cancelAfter);
    static void CancelVibration();
    // Something of the scene (a template, an effect) made at a position; null for a template that is not there.
    Platform::GameObject* Spawn(const Platform::GameObject* sample, const Platform::Vector3& position,
                                Platform::Transform* parent = nullptr);
    // The answer of the second chance's rewarded advert: play goes on with a new ball, or the level again.
    void ContinueAfterSecondChance(bool watched);
    Platform::Routine ToleranceEffect();
    Platform::Routine AfterSecondChance();
    Platform::Routine ToNextLevel();
    Platform::Routine CancelVibrationAfter(float seconds);

    // The settings, when they can generate; otherwise null.
    const GameSettings* Usable() const;
    float Hardness(float levelIndex) const;
    float NewSpeed(float hardness);
    void FillFlags(std::vector<int>& flags);
    bool TrapDraw(float decreaser, float levelIndex);
    Platform::GameObject* BuildRing(const StepGeneration& ring, float y, bool solid);
    void BuildEndingPlatform();
};

BOOST_DESCRIBE_STRUCT(GameManager::Step, (), (count, height, normalPlatformSample, obstaclePlatformSample))

}  // namespace TowerGame
