#pragma once

// A yes-or-no question with three localized texts. ShowDialog prepares it and answers the promise of the answer;
// the caller then shows the window:
//
//     IPromise<bool> answer = dialog->ShowDialog("#leave_game", "#yes", "#cancel");
//     dialog->Show();
//
// A second ShowDialog before an answer replaces the pending promise, which then never settles. It has no close
// button: the back key leaves it up.

#include <string_view>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "promises/Promise.h"
#include "ui/windows/Window.h"

namespace OrvaneFramework {

class DialogWindow : public Window {
public:
    Platform::ObjectPtr<Platform::Text> messageText;
    Platform::ObjectPtr<Platform::Text> cancelText;
    Platform::ObjectPtr<Platform::Text> yesText;
    Platform::ObjectPtr<Platform::Button> yesButton;
    Platform::ObjectPtr<Platform::Button> cancelButton;

    DialogWindow() = default;
    // Copies the editor data; the copy has no pending promise.
    DialogWindow(const DialogWindow& other)
        : Window(other),
          messageText(other.messageText),
          cancelText(other.cancelText),
          yesText(other.yesText),
          yesButton(other.yesButton),
          cancelButton(other.cancelButton) {}

    // True for yes, false for cancel.
    IPromise<bool> ShowDialog(std::string_view messageKey, std::string_view yesKey, std::string_view cancelKey);
    void OnYesClick();
    void OnCancelClick();

protected:
    void OnInit() override;

private:
    void Answer(bool yes);

    Promise<bool> promise;
};

}  // namespace OrvaneFramework
