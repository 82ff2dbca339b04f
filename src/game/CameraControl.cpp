/*
 * Recomputes the camera's background late in every frame. Start finds the GameManager and takes
 * its weighting curve once, while LateUpdate copies the bonus colours each time and passes the
 * slider's value to BackgroundAt, which reads those copies.
 */
#include "game/CameraControl.h"

#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "platform/engine/ui/Slider.h"
#include "platform/render/scene/Camera.h"

namespace TowerGame {

namespace {

// Mixes each channel, alpha included: with k 0.25, a level red of 0.8 and a bonus red of 0.4 give
// 0.7.
Platform::Color Blend(const Platform::Color& level, const Platform::Color& bonus, float k) {
    return {level.r * (1 - k) + bonus.r * k, level.g * (1 - k) + bonus.g * k, level.b * (1 - k) + bonus.b * k,
            level.a * (1 - k) + bonus.a * k};
}

}  // namespace

void CameraControl::Start() {
    if (Platform::GameObject* manager = Platform::GameObject::Find("GameManager"))
        gm = manager->GetComponent<GameManager>();
    if (gm && gm->settings) overrideMultiplierControlCurve = gm->settings->overrideMultiplierControlCurve;
}

Platform::Render::Background CameraControl::BackgroundAt(float u) const {
    const float m = overrideMultiplier;
    // The multiplier counts twice, as factor and as the curve's input: 0.5 with a curve value of
    // 0.6 gives k 0.3.
    const float k = m * overrideMultiplierControlCurve.Evaluate(m);
    return Platform::Render::Background::Vertical(Blend(bottom.Evaluate(u), overrideBottom, k),
                                                  Blend(top.Evaluate(u), overrideTop, k));
}

// Late in the frame, after the play has moved the bar and the bonus: what the camera draws next.
void CameraControl::LateUpdate() {
    auto* camera = GetComponent<Platform::Camera>();
    if (!camera || !gm) return;
    overrideBottom = gm->overrideBottom;
    overrideTop = gm->overrideTop;
    const float progress = gm->gameStateSlider ? gm->gameStateSlider->value() : 0.0f;
    camera->SetBackground(BackgroundAt(progress));
}

}  // namespace TowerGame
