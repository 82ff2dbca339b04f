/*
 * Both enabling the button and hiding the wheel's window lead to StartCooldown, which replaces any
 * running countdown with a new CooldownRoutine. That coroutine waits for the lotteries, then polls
 * the remaining cooldown and writes it to the label until none is left.
 */
#include "rewards/wheel/ShowFortuneWheelButton.h"

#include "core/app/App.h"
#include "core/services/IWindowsManager.h"
#include "platform/engine/GameObject.h"
#include "rewards/lottery/Lottery.h"
#include "rewards/wheel/FortuneWheelWindow.h"
#include "ui/widgets/UIExtentions.h"

namespace KlemborSDK {

using namespace OrvaneFramework;

void ShowFortuneWheelButton::OnPointerClick(Platform::PointerEventData&) {
    IApp* core = App<>::Core();
    IWindowsManager* windows = core ? core->WindowsManager() : nullptr;
    if (!windows) return;
    IWindow* window = windows->Show<FortuneWheelWindow>();
    if (!window) return;
    // The window may outlive this button, so the callback holds an ObjectPtr and tests it before
    // use.
    window->HidePromise().Done([self = Platform::ObjectPtr<ShowFortuneWheelButton>(this)] {
        if (self) self->StartCooldown();
    });
}

void ShowFortuneWheelButton::OnEnable() { StartCooldown(); }

void ShowFortuneWheelButton::StartCooldown() {
    if (!cooldownText) return;
    // Without this stop, an earlier countdown would keep writing to the same label.
    StopCoroutine(cooldown_);
    cooldownText->SetText("...");
    // On an inactive object no coroutine is started; OnEnable starts it later.
    if (gameObject()->activeInHierarchy()) cooldown_ = StartCoroutine(CooldownRoutine());
}

Platform::Routine ShowFortuneWheelButton::CooldownRoutine() {
    while (!Lottery::Initialized()) co_await Platform::NextFrame{};
    const std::string_view id = FortuneWheelWindow::LOTTERY_ID;
    if (!Lottery::Instant().IsOnCooldown(id)) {
        if (cooldownText) cooldownText->SetText("");
        co_return;
    }
    Platform::TimeSpan timeLeft = Lottery::Instant().GetLotteryCooldown(id);
    while (timeLeft > Platform::TimeSpan()) {
        if (cooldownText) cooldownText->SetText(UIExtentions::ToTimerString(timeLeft));
        timeLeft = Lottery::Instant().GetLotteryCooldown(id);
        co_await Platform::WaitForSecondsRealtime{1};
    }
    // The label is tested again after each wait, since it may be gone by then.
    if (cooldownText) cooldownText->SetText("");
}

}  // namespace KlemborSDK
