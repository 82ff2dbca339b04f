/*
 * Runs the panels around a level: the win presentation, the loss, the second-chance countdown, the
 * doubled reward and the settings. Finish stores the whole result of a win at once and then starts
 * a chain of coroutines that only presents it, each starting the next: the level, the multiplier,
 * the total counting up, the best score and the final score. bonusCount carries the reward from
 * Finish to PayDoubledReward. The stored values go through SaveController and much of the display
 * through LevelUIController.
 */
#include "game/StartLevelController.h"

#include <cstdint>
#include <string>
#include <utility>

#include "game/GameManager.h"
#include "game/LevelUIController.h"
#include "game/Localizator.h"
#include "game/MyPemble.h"
#include "game/SaveController.h"
#include "game/Utils.h"
#include "platform/base/Format.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/render/scene/ParticleSystem.h"
#include "rewards/sdk/Klembor.h"
#include "ui/widgets/Vibration.h"

namespace TowerGame {

namespace {

using Platform::Vector3;
using Platform::WaitForSeconds;

// A wait this short lasts until the next frame.
constexpr float kFrame = 0.001f;
// A fade takes about twenty steps. With a wait of kFrame between them its length follows the frame
// rate.
constexpr float kAlphaStep = 0.05f;
// The one vibration that shows the switch turned on, as long as a phone's default one.
constexpr std::int64_t kSampleVibration = 400;

// This and the helpers below accept an unset object, so that a missing part of the screen skips
// its own step and the rest goes on.
void SetActive(const Platform::ObjectPtr<Platform::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(const Platform::ObjectPtr<Platform::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

void SetAlpha(const Platform::ObjectPtr<Platform::CanvasGroup>& group, float alpha) {
    if (group) group->SetAlpha(alpha);
}

void Play(const Platform::ObjectPtr<Platform::ParticleSystem>& particles) {
    if (particles) particles->Play();
}

// Empty while there is no localizator or it is not ready; what the callers add, such as the \"!\"
// of a new record, is shown all the same.
std::string Localized(int textId, const Platform::ObjectPtr<Platform::Text>& label) {
    const Localizator* localizator = Localizator::Instance();
    if (!localizator || !localizator->Localized()) return {};
    return localizator->GetLocalizedTextAndUpdateFont(textId, label ? label->gameObject() : nullptr);
}

}  // namespace

// Start already uses levelUiController, so the lookup has to happen here. Either result may be
// null, and the later uses test for it.
void StartLevelController::Awake() {
    levelUiController = FindObjectOfType<LevelUIController>();
    gameManager = FindObjectOfType<GameManager>();
}

void StartLevelController::Start() {
    money = SaveController::GetMoney();
    if (!levelUiController) return;
    levelUiController->SetVibrationState(SaveController::GetVibrationState());
    levelUiController->SetSoundState(SaveController::GetMusicState());
    Platform::Text* version = levelUiController->VersionText();
    const Localizator* localizator = Localizator::Instance();
    // Without a ready localizator or a version label the word is empty, and the text begins with
    // the colon.
    const std::string word = localizator && localizator->Localized() && version
                                 ? localizator->GetLocalizedTextAndUpdateFont(versionLocalizationTextId,
                                                                              version->gameObject())
                                 : std::string();
    levelUiController->SetVersionText(word + ": " + Platform::Application::version());
    levelUiController->SetMoney(money);
}

void StartLevelController::Finish(int currentLevel, int scoreValue) {
    Platform::Debug::Log("Is finish");
    // Read before AddFinishInRow below, so this win does not raise its own multiplier: the first
    // win of a streak pays once. With two wins behind it, a score of 30 and 5 of moneyForLevel,
    // raw is 35, the multiplier 3 and the reward 105.
    const int multiplier = SaveController::GetMoneyMultiplication();
    const int raw = scoreValue + moneyForLevel;
    const int reward = multiplier * raw;

    SetActive(gameEndUIParent, true);
    SetActive(gameOverContainer, false);
    if (levelUiController) levelUiController->SetEnabledRewardButton(true);
    SetActive(backgroundPanel, true);
    SetActive(scoreEndContainer, false);
    SetActive(firstEndContainer, true);

    SetText(currentLevelProgressText, Platform::Format("{0}", currentLevel));
    SetText(currentLevelText, Platform::Format("{0}", currentLevel));
    SetText(currentScoreValue, Platform::Format("+{0}", reward));
    SetText(totalScoreValue, Platform::Format("{0}", reward));
    SetText(firstTotalScoreText, Platform::Format("{0}", raw));
    // These objects stay hidden until the last coroutine of the chain shows them again.
    Utils::ChangeActiveStatusObjects(lastFinishObject, false);
    // The groups start transparent because the coroutines fade them in one after another; a second
    // win would otherwise begin with the last one's end state.
    SetAlpha(currentScoreGroup, 0);
    SetAlpha(currentLevelGroup, 0);
    SetAlpha(currentXGroup, 0);
    SetAlpha(finalCurrentScoreGroup, 0);
    if (finalCurrentScoreTransform) finalCurrentScoreTransform->SetLocalScale(Vector3::one());
    SetText(currentXText, Platform::Format("x{0}", multiplier));

    // A reward equal to the best score is no new record. The comparison uses the multiplied
    // reward, not the raw score.
    if (SaveController::GetBestScore() < reward) {
        SaveController::SetBestScore(reward);
        SetText(bestScoreValue, Platform::Format("{0}", reward));
        SetText(bestScoreText, Localized(newHighscoreLocalizationTextId, bestScoreText) + "!");
    } else {
        SetText(bestScoreText, Localized(BestScoreLocalizationTextId, bestScoreText));
        SetText(bestScoreValue, Platform::Format("{0}", SaveController::GetBestScore()));
    }

    // Taken before AddMoney, so `money` holds the balance without this reward.
    money = SaveController::GetMoney();
    KlemborSDK::Klembor::IncrementAchievement("level_achievement", 1);
    MyPemble::LogEvent(MyPemble::Event::Win, "");
    // Kept for GetX2, which pays the same amount once more.
    bonusCount = reward;
    // The reward and the progress are stored before the presentation starts, so leaving the scene
    // halfway through it loses neither.
    SaveController::AddMoney(reward);
    // Winning level 4 stores 5, the index of the next level.
    SaveController::SetPassedLevels(currentLevel + 1);
    StartCoroutine(AnimatorCurrentLevel(raw, multiplier));
    // The coroutine has its own copy of raw, so clearing this does not change the numbers it
    // shows.
    moneyForLevel = 0;
    SaveController::AddFinishInRow();
}

// Shows the panels only: the streak, the money and the passed levels stay as they are.
void StartLevelController::Lose() {
    SetActive(gameEndUIParent, true);
    SetActive(gameOverContainer, true);
}

// Counts down in the panel, then shows the game-over container and starts `afterCounter`. From 5
// it shows 5, 4, 3, 2, 1, 0 and takes at least 0.4 + 5 * 0.99 = 5.35 seconds. Nothing in the loop
// ends it early: hiding the panel is not enough, the coroutine itself has to be stopped.
Platform::Routine StartLevelController::SecondChangeCounter(int secondChanceTimeCounterMax,
                                                            Platform::Routine afterCounter) {
    int remaining = secondChanceTimeCounterMax - 1;
    SetText(secondChanceCounterText, Platform::Format("{0}", secondChanceTimeCounterMax));
    SetActive(secondChanceContainer, true);
    SetActive(backgroundPanel, true);
    SetActive(scoreEndContainer, false);
    co_await WaitForSeconds{0.4f};
    while (remaining >= 0) {
        co_await WaitForSeconds{0.33f};
        SetText(secondChanceCounterText, std::to_string(remaining));
        --remaining;
        co_await WaitForSeconds{0.66f};
    }
    SetActive(secondChanceContainer, false);
    SetActive(gameOverContainer, true);
    // The routine is moved on, so it can be started only once.
    StartCoroutine(std::move(afterCounter));
}

// Clears the end panels so that play can go on; PayDoubledReward uses it too, before the next
// level. The background panel stays on.
void StartLevelController::GiveSecondChance() {
    SetActive(scoreEndContainer, false);
    SetActive(secondChanceContainer, false);
    SetActive(gameEndUIParent, false);
    SetActive(backgroundPanel, true);
}

// The win presentation.

Platform::Routine StartLevelController::AnimatorCurrentLevel(int rawScore, int currentX) {
    for (float alpha = 0; alpha < 1; alpha += kAlphaStep) {
        SetAlpha(currentLevelGroup, alpha);
        co_await WaitForSeconds{kFrame};
    }
    // The loop leaves off below 1, so the full value is set by hand.
    SetAlpha(currentLevelGroup, 1);
    co_await WaitForSeconds{1};
    for (float t = 0; t < 1; t += kAlphaStep) {
        SetAlpha(currentLevelGroup, 1 - t);
        co_await WaitForSeconds{kFrame};
    }
    SetAlpha(currentLevelGroup, 0);
    // Only the x scale is read; AnimatorMoveCurrentX puts it back on all three axes.
    const float oldScale = currentXTransform ? currentXTransform->localScale().x : 1.0f;
    SetAlpha(currentXGroup, 0);
    co_await WaitForSeconds{kFrame};
    for (float alpha = kAlphaStep; alpha < 1; alpha += kAlphaStep) {
        SetAlpha(currentXGroup, alpha);
        co_await WaitForSeconds{kFrame};
    }
    co_await WaitForSeconds{1};
    // Both run side by side: the multiplier floats away while the total counts up. Only
    // AnimatorFirstTotalScore carries the chain on.
    StartCoroutine(AnimatorMoveCurrentX(oldScale));
    StartCoroutine(AnimatorFirstTotalScore(rawScore, rawScore * currentX));
}

Platform::Routine StartLevelController::AnimatorMoveCurrentX(float oldScale) {
    const Vector3 start = currentXTransform ? currentXTransform->localPosition() : Vector3::zero();
    // The step grows with t, from 0 to about 9.5 units, so the label speeds up as it fades and
    // rises some 95 units in all.
    for (float t = 0; t < 1; t += kAlphaStep) {
        SetAlpha(currentXGroup, 1 - t);
        if (currentXTransform) currentXTransform->SetLocalPosition(currentXTransform->localPosition() + Vector3(0, t * 10, 0));
        co_await WaitForSeconds{0.01f};
    }
    if (currentXTransform) {
        // Put back where it began; otherwise each win would start the label higher than the last.
        currentXTransform->SetLocalPosition(start);
        currentXTransform->SetLocalScale({oldScale, oldScale, oldScale});
    }
    SetAlpha(currentXGroup, 0);
}

Platform::Routine StartLevelController::AnimatorFirstTotalScore(int startNumber, int goalNumber) {
    for (CountUp count(startNumber, goalNumber); count.Running(); count.Advance()) {
        SetText(firstTotalScoreText, Platform::Format("{0}", count.value));
        co_await WaitForSeconds{kFrame};
    }
    // Shows the exact goal, whatever value the count last showed, and also when a multiplier of 1
    // makes start and goal equal.
    SetText(firstTotalScoreText, Platform::Format("{0}", goalNumber));
    co_await WaitForSeconds{0.5f};
    SetActive(firstEndContainer, false);
    SetActive(scoreEndContainer, true);
    StartCoroutine(AnimatorMoveBestScore());
}

Platform::Routine StartLevelController::AnimatorMoveBestScore() {
    if (bestScoreTransform) {
        // The resting place is read before the slide moves the label. From x = -600 it goes 30
        // units a step, so a target of 0 takes 20 steps; a target at or left of -600 skips the
        // slide.
        const int target = static_cast<int>(bestScoreTransform->localPosition().x);
        const float y = bestScoreTransform->localPosition().y;
        for (int x = -600; x < target; x += 30) {
            bestScoreTransform->SetLocalPosition({static_cast<float>(x), y, 0});
            co_await WaitForSeconds{0.01f};
        }
        if (bestScoreTransform) bestScoreTransform->SetLocalPosition({static_cast<float>(target), y, 0});
    }
    co_await WaitForSeconds{0.6f};
    StartCoroutine(AnimatorCurrentScore());
}

Platform::Routine StartLevelController::AnimatorCurrentScore() {
    for (float alpha = 0; alpha < 1; alpha += kAlphaStep) {
        SetAlpha(currentScoreGroup, alpha);
        co_await WaitForSeconds{kFrame};
    }
    SetAlpha(currentScoreGroup, 1);
    StartCoroutine(AnimatorFinalCurrentScoreScale());
}

// Shrinks the score from four times its size to its own while it fades in: at t = 0.5 the scale is
// 2.5.
Platform::Routine StartLevelController::AnimatorFinalCurrentScoreScale() {
    for (float t = 0; t < 1; t += kAlphaStep) {
        SetAlpha(finalCurrentScoreGroup, t);
        const float scale = 4 - 3 * t;
        if (finalCurrentScoreTransform) finalCurrentScoreTransform->SetLocalScale({scale, scale, scale});
        co_await WaitForSeconds{kFrame};
    }
    if (finalCurrentScoreTransform) finalCurrentScoreTransform->SetLocalScale(Vector3::one());
    // The end of the chain: the particles, the money's animation and the objects that Finish hid
    // wait for the score to land.
    Play(shotFinalParticle);
    if (levelUiController) levelUiController->AnimationUpdateFinishMoney();
    Play(finalParticles);
    Utils::ChangeActiveStatusObjects(lastFinishObject, true);
}

// Buttons.

void StartLevelController::GetX2() {
    // The callback comes at a later time, so it holds an object pointer and tests it; an ad not
    // watched to the reward pays nothing.
    MyPemble::ShowRewardedAds(
        false,
        [self = Platform::ObjectPtr<StartLevelController>(this)](bool watched) {
            if (self && watched) self->PayDoubledReward();
        },
        "x2_reward", MyPemble::Event::AdReward);
}

void StartLevelController::PayDoubledReward() {
    // Finish has already paid the reward once, so adding it again doubles it: 105 and 105 make
    // 210. Setting bonusCount to 0 makes a repeated call add nothing.
    SaveController::AddMoney(bonusCount);
    bonusCount = 0;
    MyPemble::LogEvent(MyPemble::Event::Money2X, "");
    if (levelUiController) {
        levelUiController->SetMoney(SaveController::GetMoney());
        levelUiController->SetEnabledRewardButton(false);
    }
    GiveSecondChance();
    if (gameManager) gameManager->NextLevelWithoutAD();
}

void StartLevelController::GoToShop() { Platform::SceneManager::LoadScene("ShopScene"); }

void StartLevelController::OpenZindelInterface() { KlemborSDK::Klembor::OpenInterface(); }

void StartLevelController::ChangePolicyPanelState(bool state) { SetActive(policyPanel, state); }

void StartLevelController::OpenPrivacy() { Platform::Application::OpenURL(privacyUrl); }

void StartLevelController::OpenTerms() { Platform::Application::OpenURL(termsUrl); }

void StartLevelController::OpenUpgradePanel() {
    if (levelUiController) levelUiController->ChangeActiveUpgradePanel(true);
}

void StartLevelController::ChangeVibrationState() {
    const bool wasOn = SaveController::GetVibrationState();
    // Only turning the switch on gives the sample; turning it off is silent.
    if (!wasOn) OrvaneFramework::Vibration::Vibrate(kSampleVibration);
    SaveController::SetVibrationState(!wasOn);
    if (levelUiController) levelUiController->SetVibrationState(!wasOn);
}

void StartLevelController::ChangeMusicState() {
    const bool state = !SaveController::GetMusicState();
    SaveController::SetMusicState(state);
    if (levelUiController) levelUiController->SetSoundState(state);
}

void StartLevelController::SettingsChangeState() {
    // The flag is the only record of whether the panel is open. Code that shows or hides the
    // settings another way must keep it in step, or the next press takes the wrong branch.
    isSettingsOpen = !isSettingsOpen;
    if (!levelUiController) return;
    if (isSettingsOpen) {
        levelUiController->ShowSettings();
    } else {
        levelUiController->HideSettings();
    }
}

}  // namespace TowerGame
