/*
 * Carries the bonus skin offer from the draw of a locked skin to the level's restart with it. Show
 * stores its pick in skinToUnlock, and Unlock reads that field once the advert has answered, so an
 * offer must have been shown before GetAction can give anything. The opening is a chain of tweens,
 * each started when the one before completes: the panel, then the burst with the icon, then the
 * icon's pulse. Callbacks that can outlive the panel hold an ObjectPtr and test it first.
 */
#include "game/BonusSkinPanel.h"

#include <algorithm>
#include <vector>

#include "game/AudioManager.h"
#include "game/GameScene.h"
#include "game/MyPemble.h"
#include "game/SaveController.h"
#include "game/Skin.h"
#include "game/Utils.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/animation/Tween.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/render/scene/ParticleSystem.h"

namespace TowerGame {

void BonusSkinPanel::Awake() {
    Hide();
    audioManager = FindObjectOfType<AudioManager>();
}

void BonusSkinPanel::Update() {
    if (!effectTransform) return;
    // The angle is read back and advanced, with x and y written as 0: at 60 degrees per second a
    // frame of 0.02 s adds 1.2 degrees.
    const float z = effectTransform->localEulerAngles().z;
    effectTransform->SetLocalEulerAngles({0, 0, z + Platform::Time::deltaTime() * effectRotationSpeed});
}

void BonusSkinPanel::Show() {
    const std::vector<Skin*> unlocked = SaveController::GetUnlockedSkins();
    std::vector<Skin*> locked;
    for (Skin* skin : Skin::GetAllSkins()) {
        // Ownership is decided by comparing Skin pointers, so both lists have to refer to the same
        // Skin objects.
        if (std::find(unlocked.begin(), unlocked.end(), skin) == unlocked.end()) locked.push_back(skin);
    }
    // Leaves before the panel is switched on, and keeps the random pick below from getting an
    // empty list.
    if (locked.empty()) return;
    if (panel) panel->SetActive(true);
    // Set again on each call, because the tweens of an earlier offer left the scales near 1.
    if (panelRectTransform) panelRectTransform->SetLocalScale(Platform::Vector3::one() * panelStartSizeCoefficient);
    if (iconRectTransform) iconRectTransform->SetLocalScale(Platform::Vector3::one() * iconStartSizeCoefficient);
    skinToUnlock = EnumerableExtensions::GetRandomElement(locked);
    if (skinIcon) skinIcon->SetSprite(skinToUnlock->Icon.Value());
    if (audioManager) audioManager->Play("Bonus Panel Open");
    // The burst and the icon's growth hang on the panel's tween, so without this transform neither
    // runs.
    if (!panelRectTransform) return;
    Platform::Tweens::Scale(panelRectTransform.get(), 1.0f, panelTimeAnimation)
        .OnComplete([self = Platform::ObjectPtr<BonusSkinPanel>(this)] {
            if (!self) return;
            if (self->particleSystem) self->particleSystem->Play();
            if (!self->iconRectTransform) return;
            Platform::Tweens::Scale(self->iconRectTransform.get(), 1.0f, self->iconTimeAnimation)
                .SetEase(Platform::Ease::OutBack)
                .OnComplete([icon = self->iconRectTransform] {
                    if (!icon) return;
                    // One beat lasts a second: half up to 1.2, half back to 1.
                    Platform::Tweens::NewSequence()
                        .Append(Platform::Tweens::Scale(icon.get(), 1.2f, 0.5f))
                        .Append(Platform::Tweens::Scale(icon.get(), 1.0f, 0.5f))
                        .SetLoops(-1);
                });
        });
}

void BonusSkinPanel::GetAction() {
    MyPemble::ShowRewardedAds(
        false,
        [self = Platform::ObjectPtr<BonusSkinPanel>(this)](bool watched) {
            if (!self) return;
            // An advert that was not watched to its reward still closes the offer, but unlocks
            // nothing.
            if (watched) self->Unlock();
            self->Hide();
        },
        "bonus_skin", MyPemble::Event::AdReward);
}

void BonusSkinPanel::Unlock() {
    if (!skinToUnlock) return;
    SaveController::UnlockSkin(skinToUnlock.get());
    SaveController::SetCurrentSkin(skinToUnlock.get());
    // Both saves come before the load, so the level starts with the new skin already current.
    Platform::SceneManager::LoadScene(GameScene::Name);
    MyPemble::LogEvent(MyPemble::Event::GetFreeSkinForAds, "");
}

void BonusSkinPanel::NoAction() { Hide(); }

void BonusSkinPanel::Hide() {
    if (panel) panel->SetActive(false);
}

}  // namespace TowerGame
