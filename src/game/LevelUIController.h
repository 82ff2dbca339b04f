#pragma once

// The game scene's start-screen controls: the settings panel that fades in and out, the sound and vibration buttons
// whose icons show the switches, the version label, the money labels (the top bar's and the win screen's, which
// counts up to the new total at the end of the win presentation), the doubled-reward button and the multiplier
// panel.

#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Text.h"

namespace TowerGame {

class LevelUIController : public Platform::Behaviour {
public:
    LevelUIController() = default;
    LevelUIController(const LevelUIController&) = default;

    Platform::ObjectPtr<Platform::CanvasGroup> settingsGroup;
    Platform::ObjectPtr<Platform::GameObject> settingsObject;
    // Fade progress per second of real time.
    float settingsAnimationSpeed = 1;
    Platform::ObjectPtr<Platform::Text> versionText;
    Platform::ObjectPtr<Platform::Text> moneyText;
    Platform::ObjectPtr<Platform::Text> finishMoneyText;
    Platform::ObjectPtr<Platform::Button> settingsButton;
    Platform::ObjectPtr<Platform::Button> soundButton;
    Platform::ObjectPtr<Platform::Button> vibrationButton;
    Platform::ObjectPtr<Platform::Sprite> settingsCloseIcon;
    Platform::ObjectPtr<Platform::Sprite> settingsOpenIcon;
    Platform::ObjectPtr<Platform::Sprite> soundOnIcon;
    Platform::ObjectPtr<Platform::Sprite> soundOffIcon;
    Platform::ObjectPtr<Platform::Sprite> vibrationOnIcon;
    Platform::ObjectPtr<Platform::Sprite> vibrationOffIcon;
    Platform::ObjectPtr<Platform::Button> rewardButton;
    Platform::ObjectPtr<Platform::GameObject> upgradePanelObject;

    // Writes the money into both money labels.
    void SetMoney(int money);
    void SetEnabledRewardButton(bool isEnabled);
    void ChangeActiveUpgradePanel(bool isActive);
    void SetVersionText(const std::string& version);
    void SetSoundState(bool state);
    void SetVibrationState(bool state);
    // Fades the settings panel in (or out) by the real frame time; a fade runs to its end even when the opposite one
    // starts meanwhile.
    void ShowSettings();
    void HideSettings();
    // Counts the win screen's money label up from what it shows to the stored money; the top bar keeps its number
    // until the next SetMoney.
    void AnimationUpdateFinishMoney();

    Platform::Text* VersionText() const { return versionText.get(); }
    Platform::Text* MoneyText() const { return moneyText.get(); }
    Platform::Text* FinishMoneyText() const { return finishMoneyText.get(); }

protected:
    void Awake() override;

private:
    Platform::Routine Fade(bool in);
    Platform::Routine AnimatorChangeFinishMoney(int begin, int goal);
};

}  // namespace TowerGame
