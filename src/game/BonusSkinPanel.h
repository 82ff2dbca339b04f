#pragma once

// The offer of a free skin for a rewarded advert, which the tower game makes when it loads every so many levels: a
// locked skin picked at random, its icon growing in behind a turning glow. Taking it shows the advert; a watched
// advert unlocks the skin, makes it the ball's and starts the level again with it. Either answer closes the offer; a
// failed advert (a rejection) leaves it open.

#include "game/AudioManager.h"
#include "game/Skin.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/render/scene/ParticleSystem.h"

namespace TowerGame {

class BonusSkinPanel : public Platform::Behaviour {
public:
    BonusSkinPanel() = default;
    BonusSkinPanel(const BonusSkinPanel&) = default;

    // A decoration that turns about its z axis, degrees per second.
    Platform::ObjectPtr<Platform::Transform> effectTransform;
    float effectRotationSpeed = 60;
    Platform::ObjectPtr<Platform::GameObject> panel;
    Platform::ObjectPtr<Platform::Image> skinIcon;
    Platform::ObjectPtr<Platform::ParticleSystem> particleSystem;
    float panelStartSizeCoefficient = 0.6f;
    Platform::ObjectPtr<Platform::RectTransform> panelRectTransform;
    float panelTimeAnimation = 0.25f;
    float iconStartSizeCoefficient = 0.3f;
    Platform::ObjectPtr<Platform::RectTransform> iconRectTransform;
    float iconTimeAnimation = 0.4f;
    // The skin on offer.
    Platform::ObjectPtr<Skin> skinToUnlock;
    // Found at creation.
    Platform::ObjectPtr<AudioManager> audioManager;

    // Offers a locked skin; nothing when every skin is owned.
    void Show();
    // The take button.
    void GetAction();
    // The decline button.
    void NoAction();

protected:
    void Awake() override;
    void Update() override;

private:
    void Unlock();
    void Hide();
};

}  // namespace TowerGame
