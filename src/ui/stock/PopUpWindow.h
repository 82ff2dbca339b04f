#pragma once

// The message box: the text of a localization key (a text that is no key is shown as it is) and an OK button that
// closes it. OnOkay, called right after the show request, turns that show into a confirmation: the cancel button
// appears and OK runs the callback once before it closes; cancel only closes.
//
//     windows->Show<PopUpWindow, std::string>("generic_error");
//     auto* box = dynamic_cast<PopUpWindow*>(windows->Show<PopUpWindow, std::string>("#leave_game"));
//     box->OnOkay([] { Application::OpenURL(page); });
//     box->HidePromise().Done([] { ... });                    // whichever button closed it
//
// The callback belongs to the show it was given after. When that show waits behind a running animation, the
// callback waits with it and is armed when the show starts; the start of a show clears only the callback of an
// earlier show. A show asked for while the box is already up does not redraw it: the box keeps its text, and a
// callback given then arms the box as it is. The box has no close button; the back key leaves it up.

#include <functional>
#include <string>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "ui/windows/WindowWithArgs.h"

namespace OrvaneFramework {

class PopUpWindow : public WindowWithArgs<std::string> {
public:
    Platform::ObjectPtr<Platform::Text> messageText;
    Platform::ObjectPtr<Platform::Button> okayButton;
    // May be empty.
    Platform::ObjectPtr<Platform::Button> cancelButton;

    PopUpWindow() = default;
    // Copies the editor data; the copy has no callback.
    PopUpWindow(const PopUpWindow& other);

    using WindowWithArgs::Show;
    void Show(std::string key) override;
    void SetArgs(std::string key) override;

    // Makes the current show (or the one requested last, when it has not started) a confirmation.
    void OnOkay(std::function<void()> callback);
    // The OK button: the callback, when there is one, then the hide.
    void OnOkayClicked();

protected:
    void OnInit() override;
    void OnStartShowing(const std::string& key) override;

private:
    void NoteShowRequest();
    void Arm(std::function<void()> callback);

    std::function<void()> onOkay;
    // Given for the show requested last, before that show started.
    std::function<void()> pendingOkay_;
    // No show was requested since the last start of a show.
    bool started_ = true;
    // The last request came while the box was up: unless a hide was queued before it, it will not start.
    bool requestedWhileShown_ = false;
};

}  // namespace OrvaneFramework
