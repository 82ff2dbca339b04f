#pragma once

// The screens around a level: the win screen with the level's reward, the lose screen, and the second-chance
// countdown. The tower game (GameManager) calls in when a level ends and owns the moves to the next level, the
// restart and the continuation after a second chance; the ball counts the coins it collects in moneyForLevel.
//
// A win pays at once: the reward is the rounded score plus the coins collected since the last win, times the
// multiplier of the winning streak; it is added to the stored money, becomes the best score when it beats it, the
// levels passed become the won level + 1 and the streak grows. The win screen shows the level and the reward.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace Platform {
class Text;
}

namespace TowerGame {

class GameManager;
class LevelUIController;

class StartLevelController : public Platform::Behaviour {
public:
    StartLevelController() = default;
    StartLevelController(const StartLevelController& other);

    // The root of the end screens, its dimmed backdrop, and the panels under it.
    Platform::ObjectPtr<Platform::GameObject> gameEndUIParent;
    Platform::ObjectPtr<Platform::GameObject> backgroundPanel;
    Platform::ObjectPtr<Platform::GameObject> scoreEndContainer;
    Platform::ObjectPtr<Platform::GameObject> secondChanceContainer;
    Platform::ObjectPtr<Platform::GameObject> gameOverContainer;
    Platform::ObjectPtr<Platform::Text> secondChanceCounterText;
    // The win screen's level and reward.
    Platform::ObjectPtr<Platform::Text> currentLevelText;
    Platform::ObjectPtr<Platform::Text> currentScoreValue;
    Platform::ObjectPtr<LevelUIController> levelUiController;
    Platform::ObjectPtr<GameManager> gameManager;
    // Coins collected since the last won level (lost attempts included).
    int moneyForLevel = 0;

    // The level was won with that score.
    void Finish(int currentLevel, int scoreValue);
    // Shows the lose screen.
    void Lose();
    // The second-chance countdown, for the caller to start: secondChanceTimeCounterMax down to 0, a number about
    // every second (0.4 + 0.99 x secondChanceTimeCounterMax seconds in all); then the lose screen, and afterCounter
    // starts.
    Platform::Routine SecondChangeCounter(int secondChanceTimeCounterMax, Platform::Routine afterCounter);
    // Hides the end screens.
    void GiveSecondChance();
    void CollectedCoin(int count) { moneyForLevel += count; }
    Platform::GameObject* ScoreEndContainer() const { return scoreEndContainer.get(); }
    Platform::GameObject* GameOverContainer() const { return gameOverContainer.get(); }

protected:
    void Awake() override;
};

}  // namespace TowerGame
