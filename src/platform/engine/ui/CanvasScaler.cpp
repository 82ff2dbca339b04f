/*
 * Computes a canvas scale from the settings and the screen size. Each setter stores its value and
 * calls Apply, which has the canvas on the same object rebuild its root rectangle; the canvas in
 * turn asks ComputeScale while the scaler is active and enabled.
 */
#include "platform/engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Screen.h"

namespace Platform {

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    mode_ = mode;
    Apply();
}

void CanvasScaler::SetScaleFactor(float scale) {
    scaleFactor_ = scale;
    Apply();
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    referenceResolution_ = resolution;
    Apply();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    match_ = Mathf::Clamp01(match);
    Apply();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    screenMatch_ = mode;
    Apply();
}

float CanvasScaler::ComputeScale() const {
    float scale = scaleFactor_;
    if (mode_ == ScaleMode::ScaleWithScreenSize) {
        const float logWidth = std::log2(static_cast<float>(Screen::width()) / referenceResolution_.x);
        const float logHeight = std::log2(static_cast<float>(Screen::height()) / referenceResolution_.y);
        switch (screenMatch_) {
            case ScreenMatchMode::MatchWidthOrHeight:
                // Blending logarithms makes doubling and halving cancel out: ratios of 2 and 0.5
                // at match 0.5 give 1, where a plain mean would give 1.25.
                scale = std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, match_));
                break;
            case ScreenMatchMode::Expand: scale = std::exp2(std::min(logWidth, logHeight)); break;
            case ScreenMatchMode::Shrink: scale = std::exp2(std::max(logWidth, logHeight)); break;
        }
    }
    // A screen of zero width can bring the result to 0, which becomes 1 here.
    return scale > 0 && std::isfinite(scale) ? scale : 1.0f;
}

void CanvasScaler::OnEnable() { Apply(); }
void CanvasScaler::OnDisable() { Apply(); }

void CanvasScaler::Apply() {
    // Without a canvas on the object the settings are just stored.
    if (auto* canvas = GetComponent<Canvas>()) canvas->UpdateRootRect();
}

}  // namespace Platform
