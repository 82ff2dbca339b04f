#pragma once

// The game scene's money labels.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace Platform {
class Text;
}

namespace TowerGame {

class LevelUIController : public Platform::Behaviour {
public:
    LevelUIController() = default;
    LevelUIController(const LevelUIController&) = default;

    Platform::ObjectPtr<Platform::Text> moneyText;

    // Shows the money as a plain number.
    void SetMoney(int money);
    Platform::Text* MoneyText() const { return moneyText.get(); }
};

}  // namespace TowerGame
