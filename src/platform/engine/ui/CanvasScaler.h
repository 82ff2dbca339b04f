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
};

}  // namespace Platform
