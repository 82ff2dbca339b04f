/*
 * Draws one shop card's state, skipping the parts that are not set.
 */
#include "game/ShopItem.h"

#include "game/Skin.h"
#include "platform/base/Format.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace TowerGame {

void ShopItem::SetSkin(TowerGame::Skin* skin) {
    skin_ = skin;
    // A null skin empties the card's link but leaves the old icon and price showing.
    if (!skin) return;
    if (icon) icon->SetSprite(skin->Icon.Value());
    if (priceText) priceText->SetText(Platform::Format("{0}", skin->Price));
}

void ShopItem::SetBuy(bool isBuy) {
    if (priceText) priceText->gameObject()->SetActive(!isBuy);
    // A null material takes the grey one off again.
    if (icon) icon->SetMaterial(isBuy ? nullptr : grayscaleMaterial);
}

void ShopItem::SetSelected(bool isSelected) {
    if (markObject) markObject->SetActive(isSelected);
}

}  // namespace TowerGame
