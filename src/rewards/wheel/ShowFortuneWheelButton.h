#pragma once

// The scene's entry to the fortune wheel: a tap shows the wheel's window, and the button's own label counts the
// wheel's cooldown down second by second ("..." until the lotteries are up, empty while the wheel is available). The
// countdown starts again whenever the button is enabled and when the window has been hidden.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace KlemborSDK {

class ShowFortuneWheelButton : public Platform::Behaviour, public Platform::IPointerClickHandler {
public:
    // May be absent: then the button counts nothing down.
    Platform::ObjectPtr<Platform::Text> cooldownText;

    ShowFortuneWheelButton() = default;
    // Copies the editor data; the copy has no countdown running.
    ShowFortuneWheelButton(const ShowFortuneWheelButton& other) : Behaviour(other), cooldownText(other.cooldownText) {}

    void OnPointerClick(Platform::PointerEventData& eventData) override;
    void StartCooldown();

protected:
    void OnEnable() override;

private:
    Platform::Routine CooldownRoutine();

    Platform::Coroutine cooldown_;
};

// The entry as a screen of the game shows it: a round tile with a small wheel under its pointer, carrying the button,
// and the countdown under the tile; the tile's rectangle (anchored at its parent's centre) for the caller to place.
Platform::RectTransform* MakeFortuneWheelEntry(Platform::RectTransform* parent, float size);

}  // namespace KlemborSDK
