#pragma once

// A short message that goes by itself: the text of a localization key, shown for showDuration seconds of real
// time counted from the start of its show (the game's time scale does not stretch it). It has no buttons.
//
//     windows->Show<PopUpMessage, std::string>("#too_short");

#include <string>

#include "platform/engine/ui/Text.h"
#include "ui/windows/WindowWithArgs.h"

namespace OrvaneFramework {

class PopUpMessage : public WindowWithArgs<std::string> {
public:
    // Seconds.
    float showDuration = 1.0f;
    Platform::ObjectPtr<Platform::Text> messageText;

    PopUpMessage() = default;
    PopUpMessage(const PopUpMessage& other)
        : WindowWithArgs(other), showDuration(other.showDuration), messageText(other.messageText) {}

protected:
    void OnStartShowing(const std::string& key) override;
};

}  // namespace OrvaneFramework
