#pragma once

// The screens around a level: the start screen's buttons (settings, shop, the reward interface, the multiplier
// panel, the privacy and terms pages), the win screen with the level's reward and its staged count-ups, the doubled
// reward for a rewarded advert, the lose screen and the second-chance countdown. The tower game (GameManager) calls
// in when a level ends and owns the moves to the next level, the restart and the continuation after a second chance;
// the ball counts the coins it collects in moneyForLevel.
//
// A win pays at once: the reward is the rounded score plus the coins collected since the last win, times the
// multiplier of the winning streak before the win; it is added to the stored money, becomes the best score when it
// beats it, the levels passed become the won level + 1 and the streak grows. The presentation then plays on the game
// clock, a step per frame: the level's number, the multiplier, the raw score counted up to the reward, the best
// score sliding in, the reward, and the money counted up to the new total.

#include <string>
#include <string_view>
#include <vector>

#include "game/GameManager.h"
#include "game/LevelUIController.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/render/scene/ParticleSystem.h"

namespace TowerGame {

class StartLevelController : public Platform::Behaviour {
public:
    static constexpr std::string_view site = "https://tower.example.com";
    static inline const std::string privacyUrl = std::string(site) + "/privacy";
    static inline const std::string termsUrl = std::string(site) + "/terms-and-conditions";

    StartLevelController() = default;
    StartLevelController(const StartLevelController&) = default;

    // The game's texts of the version label, the new-best title and the best-score title.
    int versionLocalizationTextId = 1;
    int newHighscoreLocalizationTextId = 2;
    int BestScoreLocalizationTextId = 3;

    // The root of the end screens, its dimmed backdrop, and the panels under it.
    Platform::ObjectPtr<Platform::GameObject> gameEndUIParent;
    Platform::ObjectPtr<Platform::GameObject> backgroundPanel;
    Platform::ObjectPtr<Platform::CanvasGroup> currentScoreGroup;
    Platform::ObjectPtr<Platform::Text> totalScoreValue;
    Platform::ObjectPtr<Platform::Text> currentScoreValue;
    Platform::ObjectPtr<Platform::Text> secondChanceCounterText;
    Platform::ObjectPtr<Platform::Text> bestScoreValue;
    Platform::ObjectPtr<Platform::Text> bestScoreText;
    Platform::ObjectPtr<Platform::Text> currentLevelText;
    Platform::ObjectPtr<Platform::Text> currentLevelProgressText;
    Platform::ObjectPtr<Platform::GameObject> scoreEndContainer;
    Platform::ObjectPtr<Platform::GameObject> secondChanceContainer;
    Platform::ObjectPtr<Platform::GameObject> gameOverContainer;
    Platform::ObjectPtr<Platform::GameObject> firstEndContainer;
    Platform::ObjectPtr<Platform::CanvasGroup> currentLevelGroup;
    Platform::ObjectPtr<Platform::CanvasGroup> currentXGroup;
    Platform::ObjectPtr<Platform::Text> currentXText;
    Platform::ObjectPtr<Platform::RectTransform> currentXTransform;
    Platform::ObjectPtr<Platform::Text> firstTotalScoreText;
    Platform::ObjectPtr<Platform::RectTransform> bestScoreTransform;
    // Shown at the very end of the win presentation.
    std::vector<Platform::ObjectPtr<Platform::GameObject>> lastFinishObject;
    Platform::ObjectPtr<Platform::ParticleSystem> finalParticles;
    Platform::ObjectPtr<Platform::ParticleSystem> shotFinalParticle;
    Platform::ObjectPtr<Platform::CanvasGroup> finalCurrentScoreGroup;
    Platform::ObjectPtr<Platform::RectTransform> finalCurrentScoreTransform;
    Platform::ObjectPtr<Platform::GameObject> policyPanel;

    // Found in the scene at creation.
    Platform::ObjectPtr<LevelUIController> levelUiController;
    Platform::ObjectPtr<GameManager> gameManager;

    bool isSettingsOpen = false;
    // Coins collected since the last won level (lost attempts included).
    int moneyForLevel = 0;
    // The stored money, read at start and during a win.
    int money = 0;
    // The last win's reward, which the doubled reward pays once more.
    int bonusCount = 0;

    // The level was won with that score.
    void Finish(int currentLevel, int scoreValue);
    // Shows the lose screen.
    void Lose();
    // The second-chance countdown, for the caller to start: secondChanceTimeCounterMax down to 0, a number about
    // every second (0.4 + 0.99 x secondChanceTimeCounterMax seconds in all); then the lose screen, and afterCounter
    // starts. Stopped before, it does neither.
    Platform::Routine SecondChangeCounter(int secondChanceTimeCounterMax, Platform::Routine afterCounter);
    // Hides the end screens.
    void GiveSecondChance();
    void CollectedCoin(int count) { moneyForLevel += count; }
    Platform::GameObject* ScoreEndContainer() const { return scoreEndContainer.get(); }
    Platform::GameObject* GameOverContainer() const { return gameOverContainer.get(); }

    // Button handlers.
    // The win's reward once more for a rewarded advert, then the next level at once (without an interstitial).
    void GetX2();
    void GoToShop();
    void OpenZindelInterface();
    void ChangePolicyPanelState(bool state);
    void OpenPrivacy();
    void OpenTerms();
    void OpenUpgradePanel();
    // Turning vibration on vibrates once, as a sample.
    void ChangeVibrationState();
    void ChangeMusicState();
    void SettingsChangeState();

protected:
    void Awake() override;
    void Start() override;

private:
    void PayDoubledReward();
    Platform::Routine AnimatorCurrentLevel(int rawScore, int currentX);
    Platform::Routine AnimatorMoveCurrentX(float oldScale);
    Platform::Routine AnimatorFirstTotalScore(int startNumber, int goalNumber);
    Platform::Routine AnimatorMoveBestScore();
    Platform::Routine AnimatorCurrentScore();
    Platform::Routine AnimatorFinalCurrentScoreScale();
};

}  // namespace TowerGame
