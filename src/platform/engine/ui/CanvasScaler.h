#pragma once

// Sets the scale factor of the root canvas on its object: a constant one, or one that follows the screen's size
// against a reference resolution, matching the width (0), the height (1) or a blend between them (the logarithmic
// mean, as the original engine does).

#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/RectTransform.h"

namespace Platform {

class CanvasScaler final : public Behaviour {
public:
    using RequiredComponent = RectTransform;

    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    // ScaleWithScreenSize: blend the width's and the height's scale by `matchWidthOrHeight`, or take the smaller
    // (Expand: the reference area always fits, as a portrait layout in a landscape window needs) or the larger.
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler&) = default;

    ScaleMode uiScaleMode() const noexcept { return mode_; }
    void SetUiScaleMode(ScaleMode mode);
    // ConstantPixelSize: pixels per canvas unit.
    float scaleFactor() const noexcept { return scaleFactor_; }
    void SetScaleFactor(float scale);
    // ScaleWithScreenSize.
    Vector2 referenceResolution() const noexcept { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution);
    float matchWidthOrHeight() const noexcept { return match_; }
    void SetMatchWidthOrHeight(float match);
    ScreenMatchMode screenMatchMode() const noexcept { return screenMatch_; }
    void SetScreenMatchMode(ScreenMatchMode mode);

    // For the screen's current size; 1 where the screen or the settings give no finite positive scale.
    float ComputeScale() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();

    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    float scaleFactor_ = 1;
    Vector2 referenceResolution_{1080, 1920};
    float match_ = 0;
    ScreenMatchMode screenMatch_ = ScreenMatchMode::MatchWidthOrHeight;
};

}  // namespace Platform
