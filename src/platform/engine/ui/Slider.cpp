/*
 * Holds a number within a range and mirrors it in the anchors of two rectangles. Changes of the
 * value, the limits or the rounding go through Set, which stores the result and moves the
 * rectangles before it raises the event, so a listener reads the new state.
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void Slider::SetMinValue(float value) {
    minValue_ = value;
    Set(value_, true);
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
    // A range of no width has no position to compute and counts as 0.
    return minValue_ == maxValue_ ? 0 : Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float value) { Set(Mathf::Lerp(minValue_, maxValue_, value), true); }

void Slider::SetFillRect(RectTransform* fill) {
    fillRect_ = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    handleRect_ = handle;
    UpdateVisuals();
}

void Slider::Set(float value, bool notify) {
    // The limits may be reversed: with 10 and 0 the value is still held between 0 and 10.
    const float low = std::min(minValue_, maxValue_), high = std::max(minValue_, maxValue_);
    float v = Mathf::Clamp(value, low, high);
    if (wholeNumbers_) v = Mathf::Round(v);
    const bool changed = v != value_;
    value_ = v;
    // Needed even when the value is unchanged, because a new limit moves the position: value 1
    // sits at 1 with a maximum of 1, but at 0.5 with a maximum of 2.
    UpdateVisuals();
    if (changed && notify) onValueChanged_.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect_.get()) {
        fill->SetAnchors({0, fill->anchorMin().y}, {t, fill->anchorMax().y});
    }
    if (RectTransform* handle = handleRect_.get()) {
        handle->SetAnchors({t, handle->anchorMin().y}, {t, handle->anchorMax().y});
    }
}

}  // namespace Platform
