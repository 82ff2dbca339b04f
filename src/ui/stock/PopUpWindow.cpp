/*
 * Runs a message box that becomes a confirmation when it is given a callback. A request goes
 * through NoteShowRequest, which resets the state, then OnStartShowing takes over the pending
 * callback; OnOkay stores or arms it depending on which of the two came last.
 */
#include "ui/stock/PopUpWindow.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "ui/stock/StockStyle.h"
#include "ui/stock/detail/Localize.h"
#include "ui/windows/WindowTemplate.h"

namespace OrvaneFramework {

PopUpWindow::PopUpWindow(const PopUpWindow& other)
    : WindowWithArgs(other),
      messageText(other.messageText),
      okayButton(other.okayButton),
      cancelButton(other.cancelButton) {}

void PopUpWindow::Show(std::string key) {
    // Must precede the base call: if that starts the show at once, OnStartShowing sets started_,
    // and a later reset would undo it.
    NoteShowRequest();
    WindowWithArgs::Show(std::move(key));
}

void PopUpWindow::SetArgs(std::string key) {
    NoteShowRequest();
    WindowWithArgs::SetArgs(std::move(key));
}

void PopUpWindow::NoteShowRequest() {
    pendingOkay_ = nullptr;
    started_ = false;
    requestedWhileShown_ = IsShown();
}

void PopUpWindow::OnInit() {
    okayButton->onClick().AddListener(this, &PopUpWindow::OnOkayClicked);
    if (cancelButton) cancelButton->onClick().AddListener([this] { Hide(); });
}

void PopUpWindow::OnStartShowing(const std::string& key) {
    WindowWithArgs::OnStartShowing(key);
    started_ = true;
    // Taking the callback also empties the pending slot, so it cannot reach the next show. Null
    // means a plain message without cancel.
    onOkay = std::exchange(pendingOkay_, nullptr);
    if (cancelButton) cancelButton->gameObject()->SetActive(static_cast<bool>(onOkay));
    messageText->SetText(detail::Localize(key));
}

void PopUpWindow::OnOkay(std::function<void()> callback) {
    // A request made while the box is up may not start a show, so the callback arms the box now
    // and is also kept pending. That is why it is copied here and moved only below.
    if (started_ || requestedWhileShown_) Arm(callback);
    if (!started_) pendingOkay_ = std::move(callback);
}

void PopUpWindow::Arm(std::function<void()> callback) {
    if (cancelButton) cancelButton->gameObject()->SetActive(true);
    onOkay = std::move(callback);
}

void PopUpWindow::OnOkayClicked() {
    if (onOkay) onOkay();
    onOkay = nullptr;
    pendingOkay_ = nullptr;
    Hide();
}

namespace {

using namespace StockStyle;

[[maybe_unused]] const auto registered = RegisterWindowTemplate<PopUpWindow>([](PopUpWindow& window) {
    Platform::RectTransform* panel = MakePopUp(window, 600);
    window.messageText = MakeBody(panel, kPadding, kPadding + kButtonHeight + kGap);
    Platform::RectTransform* row = MakeButtonRow(panel);
    window.cancelButton = MakeButton(row, "Cancel", "#cancel", ButtonKind::Secondary);
    // The whole row when the box is a plain message, on the right of cancel in a confirmation.
    window.okayButton = MakeButton(row, "Ok", "#ok", ButtonKind::Primary);
});

}  // namespace

}  // namespace OrvaneFramework
