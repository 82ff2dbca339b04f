/*
 * Shows the streak multiplier of the level reward on the opening button and in the tier panel.
 * Both read the streak from SaveController in OnEnable, so a change made while they are visible
 * appears only at the next showing. The panel first puts each tier into its off look and then
 * lights the ones reached.
 */
#include "game/UpgradesPanel.h"

#include "game/LevelUIController.h"
#include "game/SaveController.h"
#include "game/Utils.h"
#include "platform/base/Format.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace TowerGame {

void UpgradePanelButton::Awake() { button = GetComponent<Platform::Button>(); }

// Switches both graphic sets on each showing, so exactly one of them is active whatever the last
// showing left. Without a streak the labels keep their old text.
void UpgradePanelButton::OnEnable() {
    const bool on = SaveController::GetFinishInRow() > 0;
    if (auto* image = GetComponent<Platform::Image>()) image->SetSprite(on ? bonusOnTexture.get() : bonusOffTexture.get());
    Utils::ChangeActiveStatusObjects(bonusOffGraphics, !on);
    Utils::ChangeActiveStatusObjects(bonusOnGraphics, on);
    if (!on) return;
    const std::string multiplier = Platform::Format("x{0}", SaveController::GetMoneyMultiplication());
    for (const auto& label : bonusOnTexts) {
        if (label) label->SetText(multiplier);
    }
}

void UpgradesPanel::Start() { levelUiController = FindObjectOfType<LevelUIController>(); }

void UpgradesPanel::OnEnable() {
    const struct {
        Platform::ObjectPtr<Platform::Image>& panel;
        std::vector<Platform::ObjectPtr<Platform::Image>>& crystals;
        std::vector<Platform::ObjectPtr<Platform::GameObject>>& effects;
        Platform::ObjectPtr<Platform::Sprite>& on;
    } tiers[] = {{x2Panel, x2CrystalImages, x2EffectObjects, x2TextureOn},
                 {x3Panel, x3CrystalImages, x3EffectObjects, x3TextureOn},
                 {x4Panel, x4CrystalImages, x4EffectObjects, x4TextureOn}};
    // Clears all tiers first: a streak lost since the last showing would otherwise leave its tiers
    // lit.
    for (const auto& tier : tiers) {
        DisableEffectsObjects(tier.effects);
        if (tier.panel) tier.panel->SetSprite(textureOff.get());
        SetGrayscale(tier.crystals, true);
    }
    // The tiers up to the multiplier that the next won level pays.
    const int streak = SaveController::GetFinishInRow();
    // A streak of 2 lights tiers[0] and tiers[1], the x2 and x3 rows; a streak of 5 stops at the
    // third row.
    for (int i = 0; i < 3 && streak > i; ++i) {
        const auto& tier = tiers[i];
        if (tier.panel) tier.panel->SetSprite(tier.on.get());
        EnableEffectsObjects(tier.effects);
        SetGrayscale(tier.crystals, false);
    }
}

void UpgradesPanel::ClosePanel() {
    if (levelUiController) levelUiController->ChangeActiveUpgradePanel(false);
}

void UpgradesPanel::SetGrayscale(const std::vector<Platform::ObjectPtr<Platform::Image>>& images, bool isGrayscale) {
    for (const auto& image : images) {
        // A null material takes the grayscale one off again.
        if (image) image->SetMaterial(isGrayscale ? grayscaleMaterial : nullptr);
    }
}

void UpgradesPanel::EnableEffectsObjects(const std::vector<Platform::ObjectPtr<Platform::GameObject>>& objects) {
    Utils::ChangeActiveStatusObjects(objects, true);
}

void UpgradesPanel::DisableEffectsObjects(const std::vector<Platform::ObjectPtr<Platform::GameObject>>& objects) {
    Utils::ChangeActiveStatusObjects(objects, false);
}

}  // namespace TowerGame
