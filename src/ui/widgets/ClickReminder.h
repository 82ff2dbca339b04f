#pragma once

// A reminder badge: shown until its button is clicked, then hidden for durationHours. The time of the last click is
// a stored setting, "<object name>_reminder", as UTC date-and-time text; it is read once, at start.

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"

namespace OrvaneFramework {

class ClickReminder : public Platform::Behaviour {
public:
    Platform::ObjectPtr<Platform::Button> button;
    int durationHours = 24;
    Platform::ObjectPtr<Platform::GameObject> reminderIcon;

    void OnClick();

protected:
    void Start() override;

private:
    std::string Key() const { return name() + "_reminder"; }
    void ShowIcon(bool show);
};

}  // namespace OrvaneFramework
