#pragma once

// One line of text entry with a title: the field starts with the original text and takes at most characherLimit
// UTF-16 units; confirming a text of fewer than minCharsAmount units shows "#too_short" for a moment and keeps the
// window open, any other confirms it as typed (not trimmed) and closes the window.
//
//     windows->Show<EnterTextWindow, EnterTextArgs, std::string>({.titleKey = "#enter_name", .originalText = name})
//         .Done([](const std::string& text) { ... })
//         .Catch(...);                     // closed by its close button or the back key: OperationCanceledException

#include <string>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Text.h"
#include "ui/windows/WindowWithResult.h"

namespace OrvaneFramework {

struct EnterTextArgs {
    std::string titleKey;
    int characherLimit = 12;
    int minCharsAmount = 3;
    std::string originalText;
};

class EnterTextWindow : public WindowWithArgsAndResult<EnterTextArgs, std::string> {
public:
    Platform::ObjectPtr<Platform::InputField> textField;
    Platform::ObjectPtr<Platform::Text> title;
    Platform::ObjectPtr<Platform::Button> confirmButton;

    EnterTextWindow() = default;
    EnterTextWindow(const EnterTextWindow& other)
        : WindowWithArgsAndResult(other),
          textField(other.textField),
          title(other.title),
          confirmButton(other.confirmButton) {}

    // The confirm button.
    void OnConfirmClick();

protected:
    void OnInit() override;
    void OnStartShowing(const EnterTextArgs& args) override;
};

}  // namespace OrvaneFramework
