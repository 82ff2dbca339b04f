/*
 * Shows one prize on the wheel and plays the pulse of the winning one. Setting up restores the
 * icon's scale first, so an element that is used again does not keep the size of an interrupted
 * pulse.
 */
#include "rewards/wheel/FortuneWheelReward.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace KlemborSDK {

void FortuneWheelReward::OnSetUp(const int& reward) {
    if (rewardIcon) rewardIcon->transform()->SetLocalScale(Platform::Vector3::one());
    if (rewardAmount) rewardAmount->SetText(std::to_string(reward));
    // Without a map the template's icon stays.
    if (!rewardIcon || iconsMap.empty()) return;
    Platform::Sprite* icon = iconsMap.front().icon.get();
    for (const ZindelIcon& entry : iconsMap) {
        if (entry.amount == reward) {
            icon = entry.icon.get();
            break;
        }
    }
    rewardIcon->SetSprite(icon);
}

void FortuneWheelReward::SetVictorious() {
    // The effect is skipped on a hidden object, where no coroutine could run.
    if (gameObject()->activeInHierarchy()) StartCoroutine(VictoryRoutine());
}

Platform::Routine FortuneWheelReward::VictoryRoutine() {
    float t = 0;
    while (t < 1) {
        // At 2 per second t passes 1 after about half a second. The last step may overshoot 1, so
        // the scale is put back to exactly one after the loop.
        t += 2 * Platform::Time::deltaTime();
        const float scale = victoryCurve.Evaluate(t);
        if (rewardIcon) rewardIcon->transform()->SetLocalScale({scale, scale, scale});
        co_await Platform::NextFrame{};
    }
    if (rewardIcon) rewardIcon->transform()->SetLocalScale(Platform::Vector3::one());
}

}  // namespace KlemborSDK
