#include "game/LevelUIController.h"

#include "platform/base/Format.h"
#include "platform/engine/ui/Text.h"

namespace TowerGame {

void LevelUIController::SetMoney(int money) {
    if (moneyText) moneyText->SetText(Platform::Format("{0}", money));
}

}  // namespace TowerGame
