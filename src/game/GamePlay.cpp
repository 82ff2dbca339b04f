// GameManager's play: the scene start, the level load, the per-frame update of rings, camera and ball, the ring
// check, breaking, the end of a level, the second chance, the tolerance pulse and the super boom.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "game/AudioManager.h"
#include "game/BonusSkinPanel.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "game/LevelUIController.h"
#include "game/LevelsProgress.h"
#include "game/Localizator.h"
#include "game/MyPemble.h"
#include "game/PlayerController.h"
#include "game/RingPieceMesh.h"
#include "game/SaveController.h"
#include "game/Skin.h"
#include "game/StartLevelController.h"
#include "game/Utils.h"
#include "monetization/promo/RecommendedGamesService.h"
#include "platform/base/Format.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/Light.h"
#include "platform/render/scene/ParticleSystem.h"
#include "platform/render/scene/Renderer.h"
#include "rewards/sdk/Klembor.h"
#include "ui/widgets/Vibration.h"

namespace TowerGame {

using KlemborSDK::Klembor;
using Platform::GameObject;
using Platform::ObjectPtr;
using Platform::Random;
using Platform::Transform;
using Platform::Vector2;
using Platform::Vector3;

namespace {

// The motion of this game is counted per frame at this rate.
constexpr int kFrameRate = 60;

// The vibrations of the game, in the vibrator's pattern convention (off, on, off, on... in milliseconds), each
// repeated from its second entry on until its cancel.
constexpr std::int64_t kLosePattern[] = {600, 300, 600, 300};
// Seconds until CancelVibrationAfter stops the lose pattern. The pattern repeats by itself, so
// without that cancel it would go on without end; its first pass lasts 600 + 300 + 600 + 300 =
// 1800 ms.
constexpr float kLoseVibrationTime = 3;
constexpr std::int64_t kWinPattern[] = {500, 100, 150, 400, 100, 150, 400, 100};
constexpr float kWinVibrationTime = 4;
constexpr std::int64_t kTolerancePattern[] = {10, 40, 40, 10};
constexpr float kToleranceVibrationTime = 0.5f;
// This is an index into a pattern, not a number of repeats: after the last entry the vibrator goes
// on from entry 1, which skips the initial pause.
constexpr int kPatternRepeat = 1;

// Where the camera looks at the tower from: after the level has ended; and during play, where the hold value
// (clickInRow) raises, tilts and widens the view.
constexpr Vector3 kEndCameraPosition{-0.91f, 5.2f, -11};
constexpr Vector3 kEndCameraAngles{12.308f, 5.675f, 0.223f};

// The HUD's places: during play, and once the level has ended.
constexpr Vector2 kScorePlaying{0, -155};
constexpr Vector2 kBarPlaying{0, -90};
constexpr Vector2 kScoreEnded{0, -215};
constexpr Vector2 kBarEnded{0, -150};

void SetActive(const ObjectPtr<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Switches the whole GameObject that carries the component, so its children and its other
// components go with it. A null pointer is accepted, which lets callers pass optional scene
// references unchecked.
template <class C>
void SetActive(const ObjectPtr<C>& component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}

template <class C>
void SetAnchoredPosition(const ObjectPtr<C>& component, Vector2 position) {
    if (!component) return;
    if (auto* rect = component->template GetComponent<Platform::RectTransform>()) rect->SetAnchoredPosition(position);
}

// The first child of each piece of the ring: what carries its mesh, material, body and collider.
template <class F>
void ForEachPieceMesh(GameObject& ring, F&& visit) {
    // The visitor gets the piece as well as its mesh object, because the piece's own rotation
    // tells which way it faces. Pieces without children are skipped. The visitor must not add or
    // remove pieces, since the walk goes by index.
    Transform& pieces = *ring.transform();
    for (int i = 0; i < pieces.childCount(); ++i) {
        Transform& piece = *pieces.GetChild(i);
        if (piece.childCount() > 0) visit(piece, *piece.GetChild(0)->gameObject());
    }
}

}  // namespace

// Scene start.

void GameManager::Start() {
    Platform::Application::SetTargetFrameRate(kFrameRate);
    levelController = FindObjectOfType<StartLevelController>();
    audioManager = FindObjectOfType<AudioManager>();
    levelUIController = FindObjectOfType<LevelUIController>();
    // The skin's sample must be in place before LoadLevel below, which instantiates the ball from
    // it. Without a current skin, the sample and the curves keep the values they already had.
    if (const Skin* skin = SaveController::GetCurrentSkin()) {
        playerSample = skin->Prefab.Value();
        playerBounceScaleXCurve = skin->BounceScaleXCurve;
        playerBounceScaleYCurve = skin->BounceScaleYCurve;
        playerRotationCurve = skin->RotationCurve;
    }
    ShuffleStars();
    // With a single loaded scene this is normal play and the saved progress picks the level. With
    // more scenes, -1 makes LoadLevel take the prebuilt branch instead of generating a tower.
    LoadLevel(Platform::SceneManager::sceneCount() == 1 ? SaveController::GetPassedLevels() : -1);
    meteorRandomValue = Random::Shared().Range(0.0f, settings ? settings->MeteorGenerateTimeCounterRandomMax : 0.0f);
}

void GameManager::LoadLevel(int levelNumber) {
    // Without settings nothing at all is reset; Update stops at the same test, so no frame runs on
    // a half-prepared level.
    if (!settings) return;
    const GameSettings& s = *settings;
    // 1.
    if (recGameService) recGameService->Show();
    isEnded = false;
    // Adding 0 only redraws the button. The ammo itself is not reset here, so what was collected
    // in one level carries over to the next.
    SuperBoomUIAmmo(0);
    ScoreValue = 0;
    secondChanceLimitCounter = s.secondChanceLimit;
    if (scoreValueText) scoreValueText->SetText("0");
    // 2.
    if (bestScoreText) {
        const Localizator* localizator = Localizator::Instance();
        const std::string word =
            localizator && localizator->Localized()
                ? localizator->GetLocalizedTextAndUpdateFont(s.bestScoreLocalizedTextId, bestScoreText->gameObject())
                : std::string();
        bestScoreText->SetText(Platform::Format("{0}: {1}", word, SaveController::GetBestScore()));
    }
    if (levelUIController) levelUIController->SetMoney(SaveController::GetMoney());
    // 3.
    bonusBreakingTime = 0;
    trapOccurenceDecreaser = GetDifficult();
    isBreakingBonusConsuming = false;
    if (gameStateSlider) gameStateSlider->SetValue(gameStateSlider->minValue());
    SetBarFrameActive(true);
    SetActive(bestScoreText, true);
    // 4.
    currentLevel = levelNumber;
    endingType = EndingTypes::NONE;
    isGameEnded = false;
    // 5.
    if (s.levelBonusSkin >= 1 && levelNumber % s.levelBonusSkin == 0 &&
        SaveController::GetLastBonusSkinLevel() < levelNumber && Klembor::IsRewardedReady()) {
        if (bonusSkinPanel) bonusSkinPanel->Show();
        // Recording the level stops a restart from offering the skin again. For example, with
        // levelBonusSkin 5 and the last offer at 5, level 10 passes (10 % 5 == 0 and 5 < 10); once
        // 10 is stored, loading level 10 again fails at 10 < 10. The test for >= 1 also keeps the
        // remainder from dividing by zero.
        SaveController::SetLastBonusSkinLevel(currentLevel);
    }
    // 6.
    SetActive(touchPanelObject, true);
    isEndingPlatformGenerated = false;
    isGameStartMenuDisabled = false;
    levelEnding = 0;
    isToleranceEffectActivated = false;
    toleratedStep = nullptr;
    // Both lists must be emptied before the new tower is built: PlayerUpdate takes a list of
    // exactly one entry as a finished level, so leftovers would upset that count.
    generatedLevelSteps.clear();
    stepGenerationQueue.clear();
    if (SaveController::GetVibrationState()) CancelVibration();
    // 7.
    Destroy(Player.get());
    // With no sample Player becomes null, and Update then skips PlayerUpdate altogether. The
    // methods below it rely on that and dereference Player without a test.
    Player = playerSample ? Instantiate(playerSample.get()) : nullptr;
    Destroy(CrackedPlayer.get());
    CrackedPlayer = nullptr;
    Destroy(CenterCylinder.get());
    CenterCylinder = s.CenterCylinderSample.Value() ? Instantiate(s.CenterCylinderSample.Value()) : nullptr;
    Destroy(GarbageObjects.get());
    // Broken rings are moved under this object, so replacing it on each load also clears away
    // debris that is still waiting for its delayed Destroy.
    GarbageObjects = GameObject::Create(std::string(kGarbageObjectsName));
    // 8.
    if (levelNumber != -1) {
        // Replacing the containers, not just emptying them, drops the height that the old tower
        // had risen to. The prebuilt branch does not replace them.
        Destroy(GeneratedObjects.get());
        Destroy(CoinContainer.get());
        GeneratedObjects = GameObject::Create(std::string(kGeneratedObjectsName));
        CoinContainer = GameObject::Create(std::string(kCoinContainerName));
        TriggerLiveAutoGenerator();
    } else {
        LoadPrebuiltLevel();
    }
}

// Once per frame.

void GameManager::Update() {
    // Whatever else (the reward layer's boot among them) sets, this scene's motion is counted per frame at 60.
    if (Platform::Application::targetFrameRate() != kFrameRate) Platform::Application::SetTargetFrameRate(kFrameRate);
    if (!settings) return;
    // The order matters. StepUpdate first drops the rings broken in the previous frame, so
    // PlayerUpdate counts the right number, and it sets the camera afresh, so the meteor shake
    // that PlayerUpdate adds afterwards does not pile up.
    MovingStars();
    StepUpdate();
    if (Player) PlayerUpdate();
}

// A repeating pattern would otherwise go on while the application is in the background.
void GameManager::OnApplicationPause(bool paused) {
    if (paused) CancelVibration();
}

void GameManager::StepUpdate() {
    const GameSettings& s = *settings;
    // 1. The hold value.
    if (endingType != EndingTypes::NONE) {
        clickInRow = 0;
    } else if (Platform::Input::GetMouseButton(0)) {
        // The limit is tested before adding, so the value may pass it by less than one step: with
        // limit 1 and step 0.3 it goes 0.9, then 1.2, and stays there. The way down can likewise
        // end slightly below 0.
        if (clickInRow < s.clickInRowLimit) clickInRow += s.speedClickInRow;
    } else if (clickInRow > 0) {
        clickInRow -= s.speedIdleInRow;
    }
    // 2. Broken rings leave the list; the others turn.
    Transform* tower = GeneratedObjects ? GeneratedObjects->transform() : nullptr;
    // Membership is decided by the parent. PlatformBreakEffect merely moves a ring under
    // GarbageObjects, and this pass then takes it off the list. Any code that reparents a ring
    // therefore removes it from play. The null test comes first because a destroyed ring has no
    // transform to ask.
    std::erase_if(generatedLevelSteps, [tower](const StepReferenceToGame& entry) {
        return !entry.step || entry.step->transform()->parent() != tower;
    });
    for (const StepReferenceToGame& entry : generatedLevelSteps)
        entry.step->transform()->Rotate({0, entry.rotationSpeed, 0});
    // 3. The camera.
    if (!CameraTransform) return;
    // After the end the view is fixed, and the return keeps the hold-driven values below from
    // overwriting it.
    if (isGameEnded) {
        CameraTransform->SetPosition(kEndCameraPosition);
        CameraTransform->SetEulerAngles(kEndCameraAngles);
        return;
    }
    // With the hold value at 0 the view is 66.1 degrees wide; at 0.5 it is 76.1, the camera stands
    // at 9 + 2.5 = 11.5 and is tilted by 48 degrees. In the falling phase of the super boom the
    // same hold lifts it to 13.
    if (Camera) Camera->SetFieldOfView(clickInRow * 20 + 66.1f);
    const float rise = SuperBoomState == superBoomState::GoToEnd ? 8.0f : 5.0f;
    CameraTransform->SetPosition({-1.33f, clickInRow * rise + 9, -15});
    CameraTransform->SetEulerAngles({clickInRow * 10 + 43, 6.383f, 0.083f});
}

void GameManager::PlayerUpdate() {
    const GameSettings& s = *settings;
    // The share of the bonus that is filled, about 0 to 1, taken before this frame changes it. A
    // maximum of 0 gives 0 instead of a division by zero.
    const float b = s.breakingBonusMax > 0 ? bonusBreakingTime / s.breakingBonusMax : 0.0f;
    // 1. Only the ending platform is left.
    if (!isGameEnded && generatedLevelSteps.size() == 1) {
        // GameEnd branches on endingType, so it has to be set first. GameEnd also sets
        // isGameEnded, which keeps this block from running again in later frames.
        PlaySound("Success");
        endingType = EndingTypes::COMPLETE;
        GameEnd();
    }
    if (!isGameStartMenuDisabled && endingType == EndingTypes::NONE) {
        // 2. The start screen: the ball bounces until the touch area is pressed.
        NotControledPlayerByTouching(b);
        if (!isPlayerTouching) return;
        if (recGameService) recGameService->Hide();
        // From here on the start branch is closed until LoadLevel clears the flag. A second chance
        // leaves it set, so play resumes without the start screen.
        isGameStartMenuDisabled = true;
        SetActive(GameStartUI, false);
        SetActive(touchPanelObject, false);
        SetBarFrameActive(true);
        SetActive(SuperBoomBtn, true);
        SetActive(scoreValueText, true);
        SetActive(bestScoreText, true);
        SetAnchoredPosition(scoreValueText, kScorePlaying);
        if (gameStateSlider && gameStateSlider->transform()->parent())
            if (auto* frame =
                    gameStateSlider->transform()->parent()->gameObject()->GetComponent<Platform::RectTransform>())
                frame->SetAnchoredPosition(kBarPlaying);
    } else if (SuperBoomState != superBoomState::Waiting) {
        // 3.
        SuperBoomStep(b);
    } else {
        // 4. Pressing counts while the pointer is held over no UI element, and goes on a little once it is lifted.
        const bool counts = !isGameEnded && Platform::Input::GetMouseButton(0) && !isToleranceEffectActivated &&
                            !Utils::IsPointerOverUIObject();
        // During the tolerance pulse a press does not count. Once the grace time below has run
        // out, the ball goes back to bouncing and RiseContainers lifts the forgiven ring, so the
        // player gets time to react.
        if (counts) {
            // Refilled in every frame that counts as pressed, so the grace time runs from the last
            // such frame. It bridges a finger that lifts for a moment.
            EasyTouchBonus = kEasyTouchBonus;
            ControledPlayerByTouching(b);
        } else if (EasyTouchBonus > 0) {
            ControledPlayerByTouching(b);
            EasyTouchBonus -= Platform::Time::deltaTime();
        } else {
            NotControledPlayerByTouching(b);
        }
    }
}

void GameManager::NotControledPlayerByTouching(float b) {
    const GameSettings& s = *settings;
    Transform& ball = *Player->transform();
    // 1.
    additionaltimetoend = 0;
    // 2. After pressing, the bounce resumes on the falling part of the curve at the ball's present height.
    if (playerTimeCounter == -1) {
        // The scan runs from the end of the curve backwards, so it finds the latest moment at
        // which the curve is as high as the ball, hence the fall. For a ball 0.3 above its rest
        // height, it stops at the first t whose curve value exceeds 0.29. Without this the ball
        // would jump when the press ends.
        const float height = ball.position().y;
        for (float t = 1; t > 0; t -= 0.02f) {
            if (height - kBounceHeight - s.PlayerJumpCurve.Evaluate(t) < 0.01f) {
                playerTimeCounter = t;
                PlayMeteorParticles(false);
                cameraShakeAmount = Vector3::zero();
                break;
            }
        }
    }
    // 3.
    if (toleratedStep && !isToleranceEffectActivated) {
        // The flag is raised before the coroutine starts, so the next frame cannot start a second
        // pulse for the same ring. It also makes PlayerUpdate ignore presses while the pulse runs.
        isToleranceEffectActivated = true;
        StartCoroutine(ToleranceEffect());
    }
    // 4.
    RiseContainers();
    // 5.
    const float t = playerTimeCounter;
    ball.SetPosition({0, s.PlayerJumpCurve.Evaluate(t) + kBounceHeight, s.playerPositionOnZAxis});
    const Vector3 scale = ball.localScale();
    // The width changes by at most 0.05 per frame, which eases the ball out of the scale it had
    // while pressed; the height follows the curve at once.
    ball.SetLocalScale({Platform::Mathf::MoveTowards(scale.x, playerBounceScaleXCurve.Evaluate(t), 0.05f),
                        playerBounceScaleYCurve.Evaluate(t), 1});
    const Vector3 angles = ball.localEulerAngles();
    // The curve is measured in whole turns: a value of 0.25 gives 90 degrees.
    ball.SetLocalEulerAngles({angles.x, playerRotationCurve.Evaluate(t) * 360, angles.z});
    // 6. A bounce.
    playerTimeCounter += Platform::Time::deltaTime() * s.PlayerAnimationSpeed;
    // One bounce is t running from 0 to 1, so it lasts 1 / PlayerAnimationSpeed seconds: at speed
    // 2, half a second. The splash is placed where the ball was just set, close to the curve's
    // end.
    if (playerTimeCounter > 1) {
        playerTimeCounter = 0;
        PlaySound("Jump");
        AddSplash(ball.position());
        Spawn(s.PlayerHitPlatformPaintEffectPrefab.Value(), ball.position());
        // Left out during the pulse, which plays a longer pattern of its own.
        if (!isToleranceEffectActivated) Vibrate(3);
    }
    // 7. The bonus runs down.
    if (bonusBreakingTime > 0) {
        // Releasing does not end meteor mode at once: isBreakingBonusConsuming stays set until the
        // bonus is used up, so a quick new press finds the mode still on. The value may fall a
        // little below 0 here; the next frame sets it to 0.
        bonusBreakingTime -= Platform::Time::deltaTime() * s.breakingBonusDecreasingSpeed;
    } else {
        SetActive(breakBonusWarning, false);
        bonusBreakingTime = 0;
        isBreakingBonusConsuming = false;
    }
    // 8.
    ShowBonus(b, b);
    // 9.
    isNotFirstMovingSteps = false;
    if (scoreValueText) {
        Transform& label = *scoreValueText->transform();
        label.SetLocalScale(Vector3::MoveTowards(label.localScale(), Vector3::one(), 0.15f));
        scoreValueText->SetColor(s.scoreTextColorGradient.Evaluate(b));
    }
}

void GameManager::ControledPlayerByTouching(float b) {
    const GameSettings& s = *settings;
    Transform& ball = *Player->transform();
    // 1.
    ball.SetPosition(Vector3::MoveTowards(ball.position(), {0, kBounceHeight, s.playerPositionOnZAxis}, 0.4f));
    ball.SetLocalScale(Vector3::MoveTowards(ball.localScale(), s.playerScaleWhenItIsBreakingPlatforms, 0.1f));
    // -1 is the mark for "was pressed". It lies outside the 0 to 1 range of a bounce, and
    // NotControledPlayerByTouching looks for it to find its way back onto the curve.
    playerTimeCounter = -1;
    // 2. Rings are examined only with the ball down on them.
    if (ball.position().y != kBounceHeight) return;
    const float dt = Platform::Time::deltaTime();
    if (isBreakingBonusConsuming) {
        // 3. Meteor mode: the bonus is spent, the camera shakes.
        AttemptToGenerateMeteor();
        if (scoreValueText) {
            Transform& label = *scoreValueText->transform();
            const float big = s.scoreScaleWhenMeteorModeActive;
            label.SetLocalScale(Vector3::MoveTowards(label.localScale(), {big, big, big}, 0.11f));
        }
        if (CameraTransform) {
            // The shake alternates: one frame adds a random offset, the next subtracts the same
            // one. Since StepUpdate sets the angles anew before this, the camera swings to either
            // side of its normal direction. The zero vector means that a new offset is due.
            if (cameraShakeAmount == Vector3::zero()) {
                cameraShakeAmount = Random::Shared().insideUnitSphere() * s.CameraShakeMultiplier;
                CameraTransform->SetEulerAngles(CameraTransform->eulerAngles() + cameraShakeAmount);
            } else {
                CameraTransform->SetEulerAngles(CameraTransform->eulerAngles() - cameraShakeAmount);
                cameraShakeAmount = Vector3::zero();
            }
        }
        if (bonusBreakingTime > 0) {
            bonusBreakingTime -= dt * s.breakingBonusDecreasingSpeedWhenMeteor;
        } else {
            bonusBreakingTime = 0;
            isBreakingBonusConsuming = false;
            SetActive(breakBonusWarning, false);
            PlayMeteorParticles(false);
        }
    } else {
        // 4. The bonus fills; full, it starts meteor mode.
        if (scoreValueText) {
            Transform& label = *scoreValueText->transform();
            label.SetLocalScale(Vector3::MoveTowards(label.localScale(), Vector3::one(), 0.1f));
            scoreValueText->SetColor(s.scoreTextColorGradient.Evaluate(b));
        }
        // Filling takes breakingBonusMax / breakingBonusIncreasingSpeed seconds of pressing with
        // the ball down: with 3 and 1.5, two seconds. The last addition may overshoot, so the
        // branch below sets the exact maximum before it starts meteor mode.
        if (bonusBreakingTime < s.breakingBonusMax) {
            bonusBreakingTime += dt * s.breakingBonusIncreasingSpeed;
        } else {
            bonusBreakingTime = s.breakingBonusMax;
            // PlatformBreakAndChecking runs later in this same frame and already sees the flag, so
            // from now on obstacles break without losing.
            isBreakingBonusConsuming = true;
            SetActive(breakBonusWarning, true);
            PlayMeteorParticles(true);
        }
    }
    // 5.
    ShowBonus(b, isBreakingBonusConsuming ? b + 0.6f : b);
    // 6.
    PlatformBreakAndChecking();
}

void GameManager::PlatformBreakAndChecking() {
    auto* player = Player ? Player->GetComponent<PlayerController>() : nullptr;
    if (!player) return;
    auto& touching = player->touchingPlatforms;
    // After the walk this holds the obstacle flag of the last ring examined, and the lose test
    // below reads it. A forgiven ring must therefore reset it to false.
    bool o = false;
    // The flag tells what this check did: left over from the last one, a frame in which the ball touched nothing
    // (no physics step since the last break) would raise the tower all the same, and it would rise out of reach.
    isNotFirstMovingSteps = false;
    // 1. The walk covers the map as it stands now; entries that leave it on the way shorten the walk.
    std::vector<ObjectPtr<GameObject>> snapshot;
    // Forget takes entries out of the map, so walking the map itself would break the iteration.
    // The shrinking size also limits the walk: with three touched rings, i = 0 leaves two, i = 1
    // leaves one, and i = 2 stops. The third ring waits for the next check.
    snapshot.reserve(touching.size());
    for (const auto& [ring, obstacle] : touching) snapshot.push_back(ring);
    for (std::size_t i = 0; i < snapshot.size() && i < touching.size(); ++i) {
        const ObjectPtr<GameObject>& r = snapshot[i];
        if (!r) {
            player->Forget(r);
            continue;
        }
        // A broken ring stays in the world until its delayed Destroy, so it can still turn up
        // here. The tag keeps it from breaking and scoring twice.
        if (r->CompareTag(kBrokenStepTag)) continue;
        // 2. Pressing on an obstacle loses only after a while.
        o = player->IsTouchingObstacle(r);
        if (SuperBoomState == superBoomState::Waiting) {
            // This return leaves the whole check, not just this ring: nothing further breaks and
            // the tower does not rise. Time adds up over the frames until kObstacleWait is
            // reached. Letting go resets it, because NotControledPlayerByTouching sets it to 0.
            // The super boom skips the wait.
            if (o && additionaltimetoend < kObstacleWait) {
                additionaltimetoend += Platform::Time::deltaTime();
                return;
            }
            if (!o) additionaltimetoend = 0;
        }
        // 3. An obstacle of a ring that has not risen yet is forgiven.
        if (o && settings->isToleranceEnabled && !isBreakingBonusConsuming &&
            r->transform()->position().y < settings->hittingToleranceAmount) {
            // Just noted here; the pulse starts once the press ends. Setting isNotFirstMovingSteps
            // still lets the tower rise, so a player who goes on pressing lifts the ring to
            // hittingToleranceAmount, where it is no longer forgiven.
            toleratedStep = r;
            o = false;
            isNotFirstMovingSteps = true;
            continue;
        }
        // 4. The ring breaks.
        PlatformBreakEffect(*r);
        r->SetTag(std::string(kBrokenStepTag));
        if (!o || isBreakingBonusConsuming) {
            // Each ring is worth the level number plus one: 5 points on level 4. An obstacle that
            // is broken outside meteor mode scores nothing, since it loses the level.
            ScoreValue += static_cast<float>(currentLevel + 1);
            if (scoreValueText) scoreValueText->SetText(Platform::Format("{0:F0}", ScoreValue));
        }
        player->Forget(r);
        GenerateStep();
        isNotFirstMovingSteps = true;
    }
    // 5.
    if (!isNotFirstMovingSteps) return;
    // 6.
    if (o && !isBreakingBonusConsuming) {
        // Reached just after the wait above has run out on an obstacle that was neither forgiven
        // nor broken in meteor mode. endingType must be set before GameEnd, which picks the lose
        // branch by it.
        PlaySound("Lose");
        endingType = EndingTypes::GAMEOVER;
        GameEnd();
    }
    // 7.
    if (generatedLevelSteps.size() != 1) RaiseContainersBy(kRiseOnBreak);
    // 8.
    if (gameStateSlider && GeneratedObjects && levelEnding > 0) {
        // The bar shows how far the tower has risen towards levelEnding. With a slider from 0 to
        // 1, a levelEnding of 40 and the tower at 10, it stands at 0.25. While levelEnding is 0,
        // as after LoadLevel, the bar is left alone and no division takes place.
        const float min = gameStateSlider->minValue();
        const float max = gameStateSlider->maxValue();
        gameStateSlider->SetValue(min + GeneratedObjects->transform()->position().y / levelEnding * (max - min));
    }
    // 9. The column stands on the ending platform once the tower is short enough to show its foot.
    if (CenterCylinder) {
        Transform& column = *CenterCylinder->transform();
        if (!isEndingPlatformGenerated) {
            // Until the ending platform exists, the column climbs with each successful check, but
            // just until it reaches 0.5, so it does not leave the view while the tower is still
            // growing.
            if (column.position().y < 0.5f) column.SetPosition(column.position() + Vector3{0, kRiseOnBreak, 0});
        } else if (generatedLevelSteps.size() <= 24 && !generatedLevelSteps.empty() &&
                   generatedLevelSteps.back().step) {
            // The column's centre is put one localScale.y above the last ring, so its height
            // follows that ring from now on.
            column.SetPosition(
                {0, column.localScale().y + generatedLevelSteps.back().step->transform()->position().y, 0});
        }
    }
    // 10.
    if (generatedLevelSteps.size() == 1) {
        PlaySound("Success");
        endingType = EndingTypes::COMPLETE;
        GameEnd();
    }
}

// The less bonus is filled, the harder the push. With multiplier 0.5, a bonus of 1 gives 2 / 1 *
// 0.5 = 1, and a bonus of 10 gives 0.1, raised to the floor of 0.2. On the camera side the factor
// is also scaled by a, before the limits are applied.
float GameManager::DebrisFactor(float bonusBreakingTime, float multiplier, float a, bool cameraSide) {
    // 2 / 0 is as strong a push as there is.
    if (!(bonusBreakingTime > 0)) return 2;
    float c = 2 / bonusBreakingTime * multiplier;
    if (cameraSide) c *= a;
    // An infinite quotient times a multiplier of 0 is NaN, and clamp would hand that on to the
    // physics force.
    if (std::isnan(c)) return 2;
    return std::clamp(c, 0.2f, 2.0f);
}

void GameManager::PlatformBreakEffect(GameObject& ring) {
    const GameSettings& s = *settings;
    // 1. - 2.
    Vibrate(10);
    // A normal break earns 2.5 and a break in the super boom costs 2. Starting the boom's fall
    // with 10, five rings bring the ammo to 0, and SuperBoomStep ends the boom below 1.
    SuperBoomUIAmmo(SuperBoomState != superBoomState::Waiting ? -2.0f : 2.5f);
    // 3. The ring falls out of the tower; the next one becomes the top.
    ring.transform()->SetParent(GarbageObjects ? GarbageObjects->transform() : nullptr, true);
    // This must follow the SetParent above: only then is child 0 the ring beneath the broken one.
    // With a single child left, that child is not touched.
    if (GeneratedObjects && GeneratedObjects->transform()->childCount() > 1) {
        MakeSolid(*GeneratedObjects->transform()->GetChild(0)->gameObject());
    }
    // 4.
    PlaySound("Break");
    GameObject* burst = Spawn(s.brokeRockEffect.Value(), Player ? Player->transform()->position() : Vector3::zero());
    // The delay keeps the ring alive for the rest of this method, which still reads its pieces,
    // and leaves time to see them fall.
    Destroy(&ring, s.stepDestroyTime);
    if (burst) {
        if (Transform* normal = ring.transform()->Find("Platform_0"); normal && normal->childCount() > 0) {
            const auto* mesh = normal->GetChild(0)->gameObject()->GetComponent<Platform::Renderer>();
            for (auto* particles : burst->GetComponentsInChildren<Platform::ParticleSystem>(true)) {
                // The burst takes the colour of the mesh under Platform_0. Without that piece it
                // keeps the colour of its sample.
                if (mesh) particles->material().color = mesh->sharedMaterial()->color;
            }
        }
    }
    // 5. Every piece falls away, pushed sideways and up and turned over.
    const float a = SuperBoomState == superBoomState::GoToEnd ? 0.4f : 1.0f;
    ForEachPieceMesh(ring, [&](Transform& piece, GameObject& mesh) {
        // Switching the collider off takes the piece out of contact at once, whatever the moment
        // at which Destroy takes effect; otherwise falling debris could still hold up the ball.
        if (auto* collider = mesh.GetComponent<Platform::Collider>()) {
            collider->SetEnabled(false);
            Destroy(collider);
        }
        if (auto* look = mesh.GetComponent<RingPieceMesh>()) look->ShowBroken();
        auto* body = mesh.GetComponent<Platform::Rigidbody>();
        if (!body) body = mesh.AddComponent<Platform::Rigidbody>();
        // Constraints and old velocities are cleared first, so the forces below act on a free body
        // at rest.
        body->SetConstraints(Platform::RigidbodyConstraints::None);
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
        body->SetUseGravity(true);
        const float yaw = piece.eulerAngles().y;
        // A yaw within about 95 degrees of 0 counts as the camera side: 30 and 270 are pushed
        // towards negative x, 180 towards positive x. So the two halves of the ring fly apart.
        const bool cameraSide = yaw < 95 || yaw > 265;
        const float side = cameraSide ? -800.0f : 800.0f;
        const float c = DebrisFactor(bonusBreakingTime, s.stepXAxisForceBreakingTimeMultiplier, a, cameraSide);
        // With both multipliers at 1 and c at 1, a normal break pushes 800 sideways and 3500 up.
        // In the super boom's fall a is 0.4, which cuts the upward force to 1400, so quickly
        // broken rings do not scatter as far.
        body->AddForce({a * c * side * s.stepXAxisForceMultiplier, a * s.stepYAxisForceMultiplier * 3500, 0});
        body->AddRelativeTorque({-300 * Random::Shared().Range(0.2f, 10.0f) * a, 0, 0});
    });
}

void GameManager::GameEnd() {
    const GameSettings& s = *settings;
    // 1.
    isGameEnded = true;
    // At most one countdown may run; a leftover one is stopped before a new one can take over the
    // handle.
    if (secondChanceCoroutine) {
        StopCoroutine(secondChanceCoroutine);
        secondChanceCoroutine = {};
    }
    // 2. A lost level may go on once more, after an advert.
    if (s.isSecondChanceActive && secondChanceLimitCounter > 0 && generatedLevelSteps.size() > 1 &&
        Klembor::IsRewardedReady() && levelController) {
        secondChanceCoroutine =
            StartCoroutine(levelController->SecondChangeCounter(s.secondChanceTimeCounterMax, AfterSecondChance()));
        // The chance is used up when it is offered, not when it is accepted. LoadLevel refills the
        // counter. The test for more than one ring keeps a completed level from getting an offer.
        --secondChanceLimitCounter;
    }
    // 3.
    SetActive(SuperBoomBtn, false);
    if (breakBonus) breakBonus->SetFillAmount(0);
    SetActive(breakBonusWarning, false);
    const int score = static_cast<int>(std::lround(ScoreValue));
    SetAnchoredPosition(scoreValueText, kScoreEnded);
    if (gameStateSlider && gameStateSlider->transform()->parent())
        if (auto* frame = gameStateSlider->transform()->parent()->gameObject()->GetComponent<Platform::RectTransform>())
            frame->SetAnchoredPosition(kBarEnded);
    SetBarFrameActive(false);
    SetActive(scoreValueText, false);
    SetActive(bestScoreText, false);
    if (endingType == EndingTypes::GAMEOVER) {
        // 4. The ball shatters.
        const Vector3 last = Player ? Player->transform()->position() : Vector3::zero();
        Destroy(Player.get());
        if (GeneratedObjects && GeneratedObjects->transform()->childCount() > 0) {
            const float top = GeneratedObjects->transform()->GetChild(0)->localPosition().y;
            // Brings the top ring to height 0 in one step: a ring at local y -12 puts the tower at
            // 12. The gradual RiseContainers cannot do this, since Update skips PlayerUpdate once
            // the ball is gone.
            GeneratedObjects->transform()->SetPosition({0, -top, 0});
        }
        CrackedPlayer = Spawn(s.CrackedPlayerSample.Value(), last);
        Vibrate(kLosePattern, kLoseVibrationTime);
        if (CrackedPlayer) {
            Random& random = Random::Shared();
            for (auto* body : CrackedPlayer->GetComponentsInChildren<Platform::Rigidbody>()) {
                // A fragment's local position serves as its outward direction, so pieces fly away
                // from the centre and the outer ones get more force: at distance 0.5 it is 175 to
                // 275.
                body->AddForce(body->transform()->localPosition() * random.Range(350.0f, 550.0f));
                const Vector3 axis = random.onUnitSphere();
                body->AddTorque(axis * random.Range(50.0f, 150.0f));
            }
        }
        MyPemble::LogEvent(MyPemble::Event::Lose, "");
        if (levelController) levelController->Lose();
        SaveController::ResetFinishInRow();
    } else if (endingType == EndingTypes::COMPLETE) {
        // 5.
        if (Platform::SceneManager::sceneCount() == 1 && !isEnded) {
            // Keeps the finish from being counted twice for one level; LoadLevel clears it. The
            // scene count test leaves progress untouched when further scenes are loaded.
            isEnded = true;
            if (levelController) levelController->Finish(currentLevel, score);
            if (currentLevel == kRateUsLevel) Klembor::ShowRateUsWindow();
            if (LevelsProgress) LevelsProgress->UpdateFields();
        }
        Vibrate(kWinPattern, kWinVibrationTime);
        // The list holds just the ending platform at this point, so its front entry is the one
        // with the confetti.
        if (!generatedLevelSteps.empty() && generatedLevelSteps.front().step) {
            Transform& platform = *generatedLevelSteps.front().step->transform();
            for (const char* name : {"ConfettiGeneratorLeft", "ConfettiGeneratorRight"}) {
                if (Transform* confetti = platform.Find(name)) {
                    if (auto* particles = confetti->GetComponent<Platform::ParticleSystem>()) particles->Play();
                }
            }
        }
    }
}

// Second chance and the moves between levels.

Platform::Routine GameManager::AfterSecondChance() {
    // GiveSecondChance reads an empty handle as "no offer is pending" and then restarts the level
    // instead of showing an advert.
    secondChanceCoroutine = {};
    co_await Platform::NextFrame{};
}

void GameManager::GiveSecondChance() {
    Platform::Debug::Log("Give second chance");
    // The ring that lost may already have left the list (the countdown lasts longer than a frame): only the
    // countdown tells whether a second chance was offered.
    const bool offered = static_cast<bool>(secondChanceCoroutine);
    // The answer was saved in offered before this, because clearing the handle wipes out the one
    // sign that a chance was open.
    if (offered) {
        StopCoroutine(secondChanceCoroutine);
        secondChanceCoroutine = {};
    }
    if (levelController) levelController->GiveSecondChance();
    if (!offered) {
        RestartGame();
        return;
    }
    MyPemble::ShowRewardedAds(
        false,
        [self = ObjectPtr<GameManager>(this)](bool watched) {
            // The advert answers later, when this manager may already be destroyed. The captured
            // ObjectPtr is tested for that, which a plain this could not offer.
            if (self) self->ContinueAfterSecondChance(watched);
        },
        "second_chance", MyPemble::Event::AdReward);
}

void GameManager::ContinueAfterSecondChance(bool watched) {
    if (!watched) {
        RestartGame();
        return;
    }
    MyPemble::LogEvent(MyPemble::Event::SecondChance, "");
    Destroy(CrackedPlayer.get());
    CrackedPlayer = nullptr;
    // A new ball and a cleared ending are enough to go on: score, ring list, ammo and tower are
    // kept from the moment of the loss. If the advert was not watched, the level is started over
    // instead.
    Player = playerSample ? Instantiate(playerSample.get()) : nullptr;
    isGameEnded = false;
    endingType = EndingTypes::NONE;
}

void GameManager::RestartGame() {
    if (Platform::SceneManager::sceneCount() != 1) return;
    if (levelController) levelController->GiveSecondChance();
    // The kind of ending decides the destination: a lost level is loaded again under the same
    // number, a completed one leads to the next. With NONE no level is loaded.
    if (endingType == EndingTypes::GAMEOVER) {
        if (GameObject* panel = levelController ? levelController->GameOverContainer() : nullptr)
            panel->SetActive(true);
        SetActive(GameStartUI, true);
        LoadLevel(currentLevel);
    } else if (endingType == EndingTypes::COMPLETE) {
        StartCoroutine(ToNextLevel());
    }
}

Platform::Routine GameManager::ToNextLevel() {
    co_await Platform::WaitForSeconds{0.01f};
    MyPemble::ShowInterstitialAds();
    // The next level is built a second after the advert is requested, not in answer to its
    // closing.
    co_await Platform::WaitForSeconds{1};
    NextLevelWithoutAD();
}

void GameManager::NextLevelWithoutAD() {
    if (GameObject* panel = levelController ? levelController->ScoreEndContainer() : nullptr) panel->SetActive(true);
    SetActive(GameStartUI, true);
    LoadLevel(currentLevel + 1);
}

// The tolerance pulse: the forgiven ring swells to 1.5 times its width and back.

Platform::Routine GameManager::ToleranceEffect() {
    const float s0 = toleratedStep ? toleratedStep->transform()->localScale().x : 1.0f;
    float c = s0;
    Vibrate(kTolerancePattern, kToleranceVibrationTime);
    // The ring can be destroyed while the coroutine is suspended, and LoadLevel sets toleratedStep
    // to null, so this is asked again after each wait before the ring is touched. It also lowers
    // the flag, as presses would otherwise stay ignored.
    const auto gone = [this] {
        if (toleratedStep) return false;
        CancelVibration();
        isToleranceEffectActivated = false;
        return true;
    };
    // From width 1 the ring grows by 0.07 a frame: 1.07, 1.14, and so on to 1.42, six frames in
    // all, where less than 0.1 is left to 1.5. The way back at 0.04 a frame takes about nine.
    while (s0 * 1.5f - c > 0.1f) {
        if (gone()) co_return;
        c = Platform::Mathf::MoveTowards(c, s0 * 1.5f, 0.07f);
        toleratedStep->transform()->SetLocalScale({c, 1, c});
        co_await Platform::NextFrame{};
    }
    while (c - s0 > 0.06f) {
        if (gone()) co_return;
        c = Platform::Mathf::MoveTowards(c, s0, 0.04f);
        toleratedStep->transform()->SetLocalScale({c, 1, c});
        co_await Platform::NextFrame{};
    }
    if (toleratedStep) {
        // The loop stops up to 0.06 short of the start width, so the exact value is set here.
        // Clearing toleratedStep next keeps NotControledPlayerByTouching from starting another
        // pulse.
        toleratedStep->transform()->SetLocalScale({s0, 1, s0});
        toleratedStep = nullptr;
    }
    isToleranceEffectActivated = false;
}

// The super boom.

void GameManager::SuperBoomUIAmmo(float ammo) {
    // The cap applies upwards only. The added 0.1 keeps the button faintly visible with no ammo;
    // at half of kSuperBoomCost its opacity is 0.6.
    SuperBoomAmmo = std::min(SuperBoomAmmo + ammo, kSuperBoomMax);
    if (SuperBoomBtnChild) SuperBoomBtnChild->SetColor({1, 1, 1, SuperBoomAmmo / kSuperBoomCost + 0.1f});
    if (SuperBoomBtnFill) SuperBoomBtnFill->SetFillAmount(SuperBoomAmmo / kSuperBoomCost);
}

void GameManager::SuperBoom() {
    if (SuperBoomState != superBoomState::Waiting || endingType != EndingTypes::NONE || SuperBoomAmmo < kSuperBoomCost)
        return;
    SuperBoomState = superBoomState::GoToUp;
    // The effect is created once and reused by later booms. It becomes a child of the ball, so a
    // new one is made if the old one is gone.
    if (!superBoomObj && settings) superBoomObj = Spawn(settings->SuperBoomEffect.Value(), Vector3::zero());
}

void GameManager::SuperBoomStep(float b) {
    const GameSettings& s = *settings;
    Transform& ball = *Player->transform();
    const float dt = Platform::Time::deltaTime();
    // The states follow one another as GoToUp, OnStayAnimation, GoToEnd and back to Waiting, with
    // at most one change per frame. PlayerUpdate comes here instead of reading presses until
    // Waiting is reached.
    switch (SuperBoomState) {
        case superBoomState::GoToUp: {
            RiseContainers();
            const Vector3 top{0, 4, s.playerPositionOnZAxis};
            // Four units per second: from height 0 the climb to 4 takes about a second.
            ball.SetPosition(Vector3::MoveTowards(ball.position(), top, 4 * dt));
            ball.SetLocalScale(Vector3::one());
            // The effect rides on the ball.
            if (superBoomObj) {
                superBoomObj->transform()->SetParent(&ball, false);
                superBoomObj->transform()->SetLocalPosition(Vector3::zero());
            }
            if (Vector3::Distance(ball.position(), top) < 0.1f) SuperBoomState = superBoomState::OnStayAnimation;
            break;
        }
        case superBoomState::OnStayAnimation: {
            SetActive(superBoomObj, true);
            const Vector3 swollen{1.2f, 1.2f, 1.2f};
            // From scale 1 the distance to 1.2 on all three axes is about 0.35, so at 2 per second
            // the swelling lasts roughly 0.17 seconds.
            ball.SetLocalScale(Vector3::MoveTowards(ball.localScale(), swollen, 2 * dt));
            if (Vector3::Distance(ball.localScale(), swollen) < 0.01f) SuperBoomState = superBoomState::GoToEnd;
            break;
        }
        case superBoomState::GoToEnd:
            DestroyPlatform(b);
            // Either the ammo is spent or the level has ended during DestroyPlatform. Both give
            // control back to the player's presses.
            if (SuperBoomAmmo < 1 || isGameEnded) {
                SetActive(superBoomObj, false);
                SuperBoomState = superBoomState::Waiting;
            }
            break;
        case superBoomState::Waiting: break;
    }
}

void GameManager::DestroyPlatform(float b) {
    const GameSettings& s = *settings;
    Transform& ball = *Player->transform();
    ball.SetPosition(Vector3::MoveTowards(ball.position(), {0, kBounceHeight, s.playerPositionOnZAxis}, 0.25f));
    ball.SetLocalScale(Vector3::MoveTowards(ball.localScale(), s.playerScaleWhenItIsBreakingPlatforms, 0.1f));
    playerTimeCounter = -1;
    // Forcing meteor mode lets the fall go through obstacles without losing. The flag is left set
    // afterwards; if no bonus is left, the next frame of normal play clears it.
    isBreakingBonusConsuming = true;
    // The exact comparison works because MoveTowards lands on the target itself once it is within
    // one step, here 0.25.
    if (ball.position().y != kBounceHeight) return;
    ShowBonus(b, b + 0.6f);
    PlatformBreakAndChecking();
}

// Helpers.

void GameManager::RiseContainers() {
    if (!GeneratedObjects) return;
    Transform& tower = *GeneratedObjects->transform();
    // The target height puts the top ring at 0: with its local y at -6 the tower moves towards 6.
    // An empty tower stays where it is. The coins get the same position, so they keep their places
    // beside the rings.
    const float target = tower.childCount() > 0 ? -tower.GetChild(0)->localPosition().y : tower.position().y;
    const Vector3 position{0, Platform::Mathf::MoveTowards(tower.position().y, target, kRisePerFrame), 0};
    tower.SetPosition(position);
    if (CoinContainer) CoinContainer->transform()->SetPosition(position);
}

void GameManager::RaiseContainersBy(float height) {
    for (const auto& container : {GeneratedObjects, CoinContainer}) {
        // A relative lift with no target, used for breaks while the ball is down. RiseContainers
        // later evens out any difference when the ball bounces.
        if (container) container->transform()->SetPosition(container->transform()->position() + Vector3{0, height, 0});
    }
}

void GameManager::ShowBonus(float b, float v) {
    const GameSettings& s = *settings;
    if (breakBonus) {
        breakBonus->SetFillAmount(b);
        breakBonus->SetColor(s.breakBonusColor.Evaluate(b));
    }
    if (sceneLight) sceneLight->SetIntensity(s.sceneLightCurve.Evaluate(v));
    // The light and background follow v, while the bar follows b; in meteor mode v is b + 0.6, so
    // half a bonus evaluates their curves at 1.1. An index outside the list leaves the background
    // colours as they are.
    if (BGRandomized >= 0 && BGRandomized < static_cast<int>(s.BackgroundColorsList.size())) {
        const GBGradient& scheme = s.BackgroundColorsList[static_cast<std::size_t>(BGRandomized)];
        overrideBottom = scheme.BGBottom.Evaluate(v);
        overrideTop = scheme.BGTop.Evaluate(v);
    }
}

void GameManager::SetBarFrameActive(bool active) {
    if (gameStateSlider && gameStateSlider->transform()->parent()) {
        gameStateSlider->transform()->parent()->gameObject()->SetActive(active);
    }
}

void GameManager::PlayMeteorParticles(bool play) {
    // The particles are looked for on the ball's second child; a ball without one just shows no
    // meteor effect.
    if (!Player || Player->transform()->childCount() < 2) return;
    auto* particles = Player->transform()->GetChild(1)->GetComponent<Platform::ParticleSystem>();
    if (!particles) return;
    if (play) {
        particles->Play();
    } else {
        particles->Stop();
    }
}

void GameManager::PlaySound(std::string_view name) {
    if (audioManager) audioManager->Play(name);
}

void GameManager::Vibrate(std::int64_t milliseconds) {
    if (SaveController::GetVibrationState()) OrvaneFramework::Vibration::Vibrate(milliseconds);
}

void GameManager::Vibrate(std::span<const std::int64_t> pattern, float cancelAfter) {
    // With vibration switched off neither the pattern nor its delayed cancel is started.
    if (!SaveController::GetVibrationState()) return;
    OrvaneFramework::Vibration::Vibrate(pattern, kPatternRepeat);
    StartCoroutine(CancelVibrationAfter(cancelAfter));
}

void GameManager::CancelVibration() { OrvaneFramework::Vibration::Vibrator().Cancel(); }

Platform::Routine GameManager::CancelVibrationAfter(float seconds) {
    co_await Platform::WaitForSeconds{seconds};
    CancelVibration();
}

GameObject* GameManager::Spawn(const GameObject* sample, const Vector3& position, Transform* parent) {
    if (!sample) return nullptr;
    // The position is set after the parent is given, so it counts in world space and not relative
    // to the parent. A null sample yields null, which callers that go on to use the result must
    // test for.
    GameObject* made = Instantiate(sample, parent);
    made->transform()->SetPosition(position);
    return made;
}

}  // namespace TowerGame
