/*
 * Keeps one on/off value and shows it through two optional objects; SetValue and Toggle both
 * finish in SetGraphics.
 */
#include "ui/widgets/SimpleToggle.h"

namespace OrvaneFramework {

void SimpleToggle::SetValue(bool value) {
    isOn = value;
    SetGraphics();
}

void SimpleToggle::Toggle() {
    isOn = !isOn;
    // isOn is already inverted here, so a listener may call SetValue to overrule it, and the
    // graphics drawn afterwards follow.
    onValueChanged.Invoke(isOn);
    SetGraphics();
}

void SimpleToggle::SetGraphics() {
    if (enabledStateObject) enabledStateObject->SetActive(isOn);
    if (disabledStateObject) disabledStateObject->SetActive(!isOn);
}

void SimpleToggle::OnPointerClick(Platform::PointerEventData&) { Toggle(); }

}  // namespace OrvaneFramework
