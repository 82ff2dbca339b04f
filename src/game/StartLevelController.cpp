#include "game/StartLevelController.h"

#include <string>
#include <utility>

#include "game/GameManager.h"
#include "game/LevelUIController.h"
#include "game/SaveController.h"
#include "platform/base/Format.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ui/Text.h"

namespace TowerGame {

namespace {

void SetActive(const Platform::ObjectPtr<Platform::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(const Platform::ObjectPtr<Platform::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

}  // namespace

StartLevelController::StartLevelController(const StartLevelController& other)
    : Behaviour(other),
      gameEndUIParent(other.gameEndUIParent),
      backgroundPanel(other.backgroundPanel),
      scoreEndContainer(other.scoreEndContainer),
      secondChanceContainer(other.secondChanceContainer),
      gameOverContainer(other.gameOverContainer),
      secondChanceCounterText(other.secondChanceCounterText),
      currentLevelText(other.currentLevelText),
      currentScoreValue(other.currentScoreValue) {}

void StartLevelController::Awake() {
    levelUiController = FindObjectOfType<LevelUIController>();
    gameManager = FindObjectOfType<GameManager>();
}

void StartLevelController::Finish(int currentLevel, int scoreValue) {
    Platform::Debug::Log("Is finish");
    const int multiplier = SaveController::GetMoneyMultiplication();
    const int reward = multiplier * (scoreValue + moneyForLevel);
    SetActive(gameEndUIParent, true);
    SetActive(gameOverContainer, false);
    SetActive(backgroundPanel, true);
    SetActive(scoreEndContainer, true);
    SetText(currentLevelText, Platform::Format("{0}", currentLevel));
    SetText(currentScoreValue, Platform::Format("+{0}", reward));
    if (SaveController::GetBestScore() < reward) SaveController::SetBestScore(reward);
    SaveController::AddMoney(reward);
    SaveController::SetPassedLevels(currentLevel + 1);
    if (levelUiController) levelUiController->SetMoney(SaveController::GetMoney());
    moneyForLevel = 0;
    SaveController::AddFinishInRow();
}

void StartLevelController::Lose() {
    SetActive(gameEndUIParent, true);
    SetActive(gameOverContainer, true);
}

Platform::Routine StartLevelController::SecondChangeCounter(int secondChanceTimeCounterMax,
                                                            Platform::Routine afterCounter) {
    int remaining = secondChanceTimeCounterMax - 1;
    SetText(secondChanceCounterText, Platform::Format("{0}", secondChanceTimeCounterMax));
    SetActive(secondChanceContainer, true);
    SetActive(backgroundPanel, true);
    SetActive(scoreEndContainer, false);
    co_await Platform::WaitForSeconds{0.4f};
    while (remaining >= 0) {
        co_await Platform::WaitForSeconds{0.33f};
        SetText(secondChanceCounterText, std::to_string(remaining));
        --remaining;
        co_await Platform::WaitForSeconds{0.66f};
    }
    SetActive(secondChanceContainer, false);
    SetActive(gameOverContainer, true);
    StartCoroutine(std::move(afterCounter));
}

void StartLevelController::GiveSecondChance() {
    SetActive(scoreEndContainer, false);
    SetActive(secondChanceContainer, false);
    SetActive(gameEndUIParent, false);
    SetActive(backgroundPanel, true);
}

}  // namespace TowerGame
