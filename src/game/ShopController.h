#pragma once

// The skin shop, the scene "ShopScene": a card for every skin, the money, and a way back to the game. A click on a
// card selects an owned skin, buys a locked one that the money pays for, and does nothing else; every change is
// stored at once and refreshes the money, the mark of the selected skin and the locks.

#include <vector>

#include "game/ShopItem.h"
#include "game/Skin.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Text.h"

namespace TowerGame {

class ShopController : public Platform::Behaviour {
public:
    ShopController() = default;
    ShopController(const ShopController&) = default;

    // The template of one card, with a ShopItem on its root.
    Platform::ObjectPtr<Platform::GameObject> cardPrefab;
    Platform::ObjectPtr<Platform::Transform> shopContainer;
    Platform::ObjectPtr<Platform::Text> moneyText;
    std::vector<Platform::ObjectPtr<ShopItem>> shopItems;

    void RefreshMoney();
    void SkinClick(Skin* skin);
    void SelectSkin(Skin* skin);
    void BuySkin(Skin* skin);
    void RefreshSelected();
    void RefreshBuy();
    // The button back: loads "GameScene".
    void GoToGame();

protected:
    void Start() override;
};

}  // namespace TowerGame
