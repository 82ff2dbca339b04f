/*
 * Shows the money, the version and the sound and vibration states on widgets that are set from
 * outside, and fades the settings panel. Setters write at once; the fade and the money count-up
 * run as coroutines over several frames. Widgets are tested before use, so an unset one is
 * skipped.
 */
#include "game/LevelUIController.h"

#include <string>

#include "game/SaveController.h"
#include "game/Utils.h"
#include "platform/base/Format.h"
#include "platform/base/Number.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace TowerGame {

namespace {

void ShowIcon(const Platform::ObjectPtr<Platform::Button>& button, const Platform::ObjectPtr<Platform::Sprite>& icon) {
    if (!button) return;
    if (auto* image = button->GetComponent<Platform::Image>()) image->SetSprite(icon.get());
}

}  // namespace

void LevelUIController::Awake() {
    if (settingsObject) settingsObject->SetActive(false);
    if (settingsGroup) settingsGroup->SetAlpha(0);
}

void LevelUIController::SetMoney(int money) {
    const std::string shown = Platform::Format("{0}", money);
    if (moneyText) moneyText->SetText(shown);
    if (finishMoneyText) finishMoneyText->SetText(shown);
}

void LevelUIController::SetEnabledRewardButton(bool isEnabled) {
    if (rewardButton) rewardButton->SetInteractable(isEnabled);
}

void LevelUIController::ChangeActiveUpgradePanel(bool isActive) {
    if (upgradePanelObject) upgradePanelObject->SetActive(isActive);
}

void LevelUIController::SetVersionText(const std::string& version) {
    if (versionText) versionText->SetText(version);
}

void LevelUIController::SetSoundState(bool state) { ShowIcon(soundButton, state ? soundOnIcon : soundOffIcon); }

void LevelUIController::SetVibrationState(bool state) {
    ShowIcon(vibrationButton, state ? vibrationOnIcon : vibrationOffIcon);
}

void LevelUIController::ShowSettings() {
    ShowIcon(settingsButton, settingsCloseIcon);
    StartCoroutine(Fade(true));
}

void LevelUIController::HideSettings() {
    ShowIcon(settingsButton, settingsOpenIcon);
    StartCoroutine(Fade(false));
}

Platform::Routine LevelUIController::Fade(bool in) {
    // The object is switched on before fading in and off only after fading out, or the fade would
    // not be seen.
    if (in && settingsObject) settingsObject->SetActive(true);
    // Unscaled time keeps the fade going while the game's time is stopped. At speed 5 and 0.02
    // seconds a frame, t grows by 0.1.
    for (float t = 0; t < 1; t += Platform::Time::unscaledDeltaTime() * settingsAnimationSpeed) {
        if (settingsGroup) settingsGroup->SetAlpha(in ? t : 1 - t);
        co_await Platform::NextFrame{};
    }
    if (settingsGroup) settingsGroup->SetAlpha(in ? 1 : 0);
    if (!in && settingsObject) settingsObject->SetActive(false);
}

void LevelUIController::AnimationUpdateFinishMoney() {
    // Counts from the number now on the label, or from 0 if the text is no number, to the saved
    // money.
    const int begin = finishMoneyText ? Platform::TryParseInt(finishMoneyText->text()).value_or(0) : 0;
    StartCoroutine(AnimatorChangeFinishMoney(begin, SaveController::GetMoney()));
}

Platform::Routine LevelUIController::AnimatorChangeFinishMoney(int begin, int goal) {
    for (CountUp count(begin, goal); count.Running(); count.Advance()) {
        if (finishMoneyText) finishMoneyText->SetText(Platform::Format("{0}", count.value));
        co_await Platform::WaitForSeconds{0.001f};
    }
    // Writes the goal itself, so the label ends on the exact sum whatever the last step showed.
    if (finishMoneyText) finishMoneyText->SetText(Platform::Format("{0}", goal));
}

}  // namespace TowerGame
