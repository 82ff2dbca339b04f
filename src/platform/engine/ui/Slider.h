#pragma once

// A value between a minimum and a maximum, shown by a fill rectangle growing from the left and a handle at its end
// (a level's progress bar).

#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/EngineEvent.h"
#include "platform/engine/ui/RectTransform.h"

namespace Platform {

class Slider final : public Behaviour {
public:
    using RequiredComponent = RectTransform;

    Slider() = default;
    Slider(const Slider&) = default;

    float minValue() const noexcept { return minValue_; }
    void SetMinValue(float value);
    float maxValue() const noexcept { return maxValue_; }
    void SetMaxValue(float value);
    bool wholeNumbers() const noexcept { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    // Clamped to [min, max] (and rounded with wholeNumbers); raises onValueChanged when it changes.
    float value() const noexcept { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at the minimum, 1 at the maximum.
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    // The fill's anchors span [0, normalizedValue] across; the handle's anchors sit at normalizedValue.
    RectTransform* fillRect() const { return fillRect_.get(); }
    void SetFillRect(RectTransform* fill);
    RectTransform* handleRect() const { return handleRect_.get(); }
    void SetHandleRect(RectTransform* handle);

    EngineEvent<float>& onValueChanged() noexcept { return onValueChanged_; }

private:
    void Set(float value, bool notify);
    void UpdateVisuals();

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    ObjectPtr<RectTransform> fillRect_;
    ObjectPtr<RectTransform> handleRect_;
    EngineEvent<float> onValueChanged_;
};

}  // namespace Platform
