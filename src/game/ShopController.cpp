/*
 * Fills the shop with a card for each skin and turns clicks on the cards into selections and
 * purchases. Start makes the cards and ties their buttons to SkinClick, which passes an owned skin
 * to SelectSkin and an affordable one to BuySkin. Both write through SaveController first, and the
 * Refresh methods then read the stored values back and redraw the cards kept in shopItems.
 */
#include "game/ShopController.h"

#include <algorithm>

#include "game/MyPemble.h"
#include "game/SaveController.h"
#include "game/ShopItem.h"
#include "game/Skin.h"
#include "platform/base/Format.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace TowerGame {

namespace {

// Comparing pointers is enough, as two skins are the same only when they are the same loaded
// asset.
bool Owned(const std::vector<Skin*>& unlocked, const Skin* skin) {
    return std::find(unlocked.begin(), unlocked.end(), skin) != unlocked.end();
}

}  // namespace

void ShopController::Start() {
    RefreshMoney();
    const Skin* current = SaveController::GetCurrentSkin();
    const std::vector<Skin*> unlocked = SaveController::GetUnlockedSkins();
    for (Skin* skin : Skin::GetAllSkins()) {
        if (!cardPrefab) break;
        Platform::GameObject* card =
            Instantiate(cardPrefab.get(), Platform::Vector3::zero(), Platform::Quaternion::identity());
        card->transform()->SetParent(shopContainer.get(), false);
        auto* item = card->GetComponent<ShopItem>();
        // A card without a ShopItem stays in the container, but no refresh reaches it and it gets
        // no click handler.
        if (!item) continue;
        shopItems.emplace_back(item);
        item->SetSelected(skin == current);
        item->SetSkin(skin);
        item->SetBuy(Owned(unlocked, skin));
        if (item->Button()) {
            // The handler tests both pointers at each click and does nothing once either is empty.
            item->Button()->onClick().AddListener(
                [self = Platform::ObjectPtr<ShopController>(this), clicked = Platform::ObjectPtr<Skin>(skin)] {
                    if (self && clicked) self->SkinClick(clicked.get());
                });
        }
    }
}

void ShopController::RefreshMoney() {
    if (moneyText) moneyText->SetText(Platform::Format("{0}", SaveController::GetMoney()));
}

void ShopController::SkinClick(Skin* skin) {
    if (!skin || skin == SaveController::GetCurrentSkin()) return;
    if (Owned(SaveController::GetUnlockedSkins(), skin)) {
        SelectSkin(skin);
    } else if (SaveController::GetMoney() >= skin->Price) {
        BuySkin(skin);
    }
}

void ShopController::SelectSkin(Skin* skin) {
    SaveController::SetCurrentSkin(skin);
    RefreshSelected();
}

// Checks neither the price nor the ownership: SkinClick has done both. Called for an owned skin,
// it would charge again and store the name twice.
void ShopController::BuySkin(Skin* skin) {
    MyPemble::LogEvent(MyPemble::Event::Buy, "");
    SaveController::SubtractMoney(skin->Price);
    SaveController::UnlockSkin(skin);
    SaveController::SetCurrentSkin(skin);
    // The refreshes come after all the writes because they read the store, not the `skin` passed
    // in.
    RefreshMoney();
    RefreshSelected();
    RefreshBuy();
}

void ShopController::RefreshSelected() {
    const Skin* current = SaveController::GetCurrentSkin();
    for (const auto& item : shopItems) {
        if (item) item->SetSelected(item->Skin() == current);
    }
}

void ShopController::RefreshBuy() {
    const std::vector<Skin*> unlocked = SaveController::GetUnlockedSkins();
    for (const auto& item : shopItems) {
        if (item) item->SetBuy(Owned(unlocked, item->Skin()));
    }
}

void ShopController::GoToGame() { Platform::SceneManager::LoadScene("GameScene"); }

}  // namespace TowerGame
