/*
 * Asks one question at a time through a single held promise. ShowDialog creates it and fills in
 * the texts, and either button ends in Answer, which resolves it and hides the window. The
 * template at the end builds the panel and fills the fields that OnInit and ShowDialog use
 * unchecked.
 */
#include "ui/stock/DialogWindow.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "ui/stock/StockStyle.h"
#include "ui/stock/detail/Localize.h"
#include "ui/windows/WindowTemplate.h"

namespace OrvaneFramework {

void DialogWindow::OnInit() {
    cancelButton->onClick().AddListener(this, &DialogWindow::OnCancelClick);
    yesButton->onClick().AddListener(this, &DialogWindow::OnYesClick);
}

IPromise<bool> DialogWindow::ShowDialog(std::string_view messageKey, std::string_view yesKey,
                                        std::string_view cancelKey) {
    promise = Promise<bool>::Create();
    messageText->SetText(detail::Localize(messageKey));
    cancelText->SetText(detail::Localize(cancelKey));
    yesText->SetText(detail::Localize(yesKey));
    return promise;
}

void DialogWindow::OnYesClick() { Answer(true); }

void DialogWindow::OnCancelClick() { Answer(false); }

void DialogWindow::Answer(bool yes) {
    // The field is emptied as the promise is taken out, so a second tap finds nothing to resolve
    // and only hides the window.
    if (promise) std::exchange(promise, {}).Resolve(yes);
    Hide();
}

namespace {

using namespace StockStyle;
using Platform::RectTransform;

Platform::Text* CaptionOf(Platform::Button* button) { return button->GetComponentInChildren<Platform::Text>(true); }

[[maybe_unused]] const auto registered = RegisterWindowTemplate<DialogWindow>([](DialogWindow& window) {
    RectTransform* panel = MakePopUp(window, 600);
    // The last sum is the bottom padding, the button height and a gap, which keeps the message
    // clear of the button row.
    window.messageText = MakeBody(panel, kPadding, kPadding + kButtonHeight + kGap);
    RectTransform* row = MakeButtonRow(panel);
    // Their captions come with each dialog.
    window.cancelButton = MakeButton(row, "Cancel", {}, ButtonKind::Secondary);
    window.yesButton = MakeButton(row, "Yes", {}, ButtonKind::Primary);
    window.cancelText = CaptionOf(window.cancelButton.get());
    window.yesText = CaptionOf(window.yesButton.get());
});

}  // namespace

}  // namespace OrvaneFramework
