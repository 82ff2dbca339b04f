#pragma once

// One card of the skin shop: the skin's icon (grey while the skin is not owned), its price while it is not owned,
// the mark of the selected skin, and the button that the shop listens to.

#include <memory>

#include "game/Skin.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/render/scene/Renderer.h"

namespace TowerGame {

class ShopItem : public Platform::Behaviour {
public:
    ShopItem() = default;
    ShopItem(const ShopItem&) = default;

    Platform::ObjectPtr<Platform::Image> icon;
    Platform::ObjectPtr<Platform::GameObject> markObject;
    Platform::ObjectPtr<Platform::Text> priceText;
    Platform::ObjectPtr<Platform::Button> button;
    std::shared_ptr<Platform::Material> grayscaleMaterial;

    // The card's skin.
    TowerGame::Skin* Skin() const { return skin_.get(); }
    Platform::Button* Button() const { return button.get(); }

    // The skin's icon and price on the card; the card's skin from now on.
    void SetSkin(TowerGame::Skin* skin);
    // Owned: no price, the icon in colour; not owned: the price, the icon grey.
    void SetBuy(bool isBuy);
    void SetSelected(bool isSelected);

private:
    Platform::ObjectPtr<TowerGame::Skin> skin_;
};

}  // namespace TowerGame
