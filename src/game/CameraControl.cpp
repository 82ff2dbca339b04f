#include "game/CameraControl.h"

#include "game/GameManager.h"
#include "platform/engine/ui/Slider.h"
#include "platform/render/scene/Camera.h"

namespace TowerGame {

void CameraControl::Start() {
    if (Platform::GameObject* manager = Platform::GameObject::Find("GameManager"))
        gm = manager->GetComponent<GameManager>();
}

void CameraControl::LateUpdate() {
    auto* camera = GetComponent<Platform::Camera>();
    if (!camera || !gm) return;
    const float progress = gm->gameStateSlider ? gm->gameStateSlider->value() : 0.0f;
    const Platform::Color colour = gm->levelColorPair.normalPlatformGradientColor.Evaluate(progress);
    camera->SetBackground(Platform::Render::Background::Vertical(colour, colour));
}

}  // namespace TowerGame
