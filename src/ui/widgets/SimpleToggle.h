#pragma once

// A two-state toggle of the list views' kind: a click inverts it, tells the listeners the new value, and only then
// shows the state object of that value (enabledStateObject when on, disabledStateObject when off).

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/EngineEvent.h"
#include "platform/engine/ui/EventSystem.h"
#include "ui/lists/Element.h"

namespace OrvaneFramework {

class SimpleToggle : public Element, public Platform::IPointerClickHandler {
public:
    using ToggleEvent = Platform::EngineEvent<bool>;

    SimpleToggle() = default;
    // A copy has no listeners.
    SimpleToggle(const SimpleToggle& other)
        : Element(other),
          isOn(other.isOn),
          enabledStateObject(other.enabledStateObject),
          disabledStateObject(other.disabledStateObject) {}

    bool isOn = false;
    Platform::ObjectPtr<Platform::GameObject> enabledStateObject;
    Platform::ObjectPtr<Platform::GameObject> disabledStateObject;

    bool IsOn() const noexcept { return isOn; }
    ToggleEvent& OnValueChanged() noexcept { return onValueChanged; }
    // Without telling the listeners.
    void SetValue(bool value);
    void Toggle();
    void SetGraphics();

    void OnPointerClick(Platform::PointerEventData& eventData) override;

protected:
    void Awake() override { SetGraphics(); }

private:
    ToggleEvent onValueChanged;
};

}  // namespace OrvaneFramework
