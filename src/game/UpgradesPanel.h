#pragma once

// The money multiplier that a winning streak gives the level reward, as the start screen shows it: the button that
// opens the panel (lit with "x2", "x3" or "x4" while a streak runs) and the panel, whose x2, x3 and x4 tiers light up
// as far as the streak reaches. Both look at the stored streak each time they are shown.

#include <memory>
#include <vector>

#include "game/LevelUIController.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/render/scene/Renderer.h"

namespace TowerGame {

class UpgradePanelButton : public Platform::Behaviour {
public:
    UpgradePanelButton() = default;
    UpgradePanelButton(const UpgradePanelButton&) = default;

    std::vector<Platform::ObjectPtr<Platform::GameObject>> bonusOffGraphics;
    std::vector<Platform::ObjectPtr<Platform::GameObject>> bonusOnGraphics;
    std::vector<Platform::ObjectPtr<Platform::Text>> bonusOnTexts;
    Platform::ObjectPtr<Platform::Sprite> bonusOnTexture;
    Platform::ObjectPtr<Platform::Sprite> bonusOffTexture;
    // The button on the same object.
    Platform::ObjectPtr<Platform::Button> button;

protected:
    void Awake() override;
    void OnEnable() override;
};

class UpgradesPanel : public Platform::Behaviour {
public:
    UpgradesPanel() = default;
    UpgradesPanel(const UpgradesPanel&) = default;

    Platform::ObjectPtr<Platform::Image> x2Panel;
    Platform::ObjectPtr<Platform::Image> x3Panel;
    Platform::ObjectPtr<Platform::Image> x4Panel;
    std::vector<Platform::ObjectPtr<Platform::Image>> x2CrystalImages;
    std::vector<Platform::ObjectPtr<Platform::Image>> x3CrystalImages;
    std::vector<Platform::ObjectPtr<Platform::Image>> x4CrystalImages;
    std::vector<Platform::ObjectPtr<Platform::GameObject>> x2EffectObjects;
    std::vector<Platform::ObjectPtr<Platform::GameObject>> x3EffectObjects;
    std::vector<Platform::ObjectPtr<Platform::GameObject>> x4EffectObjects;
    Platform::ObjectPtr<Platform::Sprite> x2TextureOn;
    Platform::ObjectPtr<Platform::Sprite> x3TextureOn;
    Platform::ObjectPtr<Platform::Sprite> x4TextureOn;
    Platform::ObjectPtr<Platform::Sprite> textureOff;
    std::shared_ptr<Platform::Material> grayscaleMaterial;
    // Found at start.
    Platform::ObjectPtr<LevelUIController> levelUiController;

    // The close button.
    void ClosePanel();
    void SetGrayscale(const std::vector<Platform::ObjectPtr<Platform::Image>>& images, bool isGrayscale);
    static void EnableEffectsObjects(const std::vector<Platform::ObjectPtr<Platform::GameObject>>& objects);
    static void DisableEffectsObjects(const std::vector<Platform::ObjectPtr<Platform::GameObject>>& objects);

protected:
    void Start() override;
    void OnEnable() override;
};

}  // namespace TowerGame
