/*
 * Takes one line of text and hands it back as the window's result. OnStartShowing loads the title,
 * text and limit from the arguments; OnConfirmClick checks the length, then either shows a message
 * and stays open or resolves and hides.
 */
#include "ui/stock/EnterTextWindow.h"

#include <algorithm>
#include <string>

#include "platform/base/Text.h"
#include "platform/engine/GameObject.h"
#include "ui/stock/PopUpMessage.h"
#include "ui/stock/StockStyle.h"
#include "ui/stock/detail/Localize.h"
#include "ui/windows/WindowTemplate.h"
#include "ui/windows/WindowsManager.h"

namespace OrvaneFramework {

void EnterTextWindow::OnInit() { confirmButton->onClick().AddListener(this, &EnterTextWindow::OnConfirmClick); }

void EnterTextWindow::OnStartShowing(const EnterTextArgs& args) {
    WindowWithArgsAndResult::OnStartShowing(args);
    title->SetText(detail::Localize(args.titleKey));
    textField->SetText(args.originalText);
    textField->SetCharacterLimit(args.characherLimit);
}

void EnterTextWindow::OnConfirmClick() {
    const std::string text = textField->text();
    // Counts UTF-16 units, not bytes: "Ян" is 2 units, so the default minimum of 3 refuses it
    // although it takes 4 bytes in UTF-8. A negative minimum is raised to 0 first, because the
    // cast would turn -1 into a huge number that no text reaches.
    if (Platform::Utf16Length(text) < static_cast<std::size_t>(std::max(Arguments().minCharsAmount, 0))) {
        if (Manager()) Manager()->Show<PopUpMessage, std::string>("#too_short");
        return;
    }
    Resolve(text);
    Hide();
}

namespace {

using namespace StockStyle;
using Platform::RectTransform;

[[maybe_unused]] const auto registered = RegisterWindowTemplate<EnterTextWindow>([](EnterTextWindow& window) {
    RectTransform* panel = MakePopUp(window, 560);
    window.title = MakeTitle(panel);
    window.closeButton = MakeCloseButton(panel);

    RectTransform* box =
        MakeRect(panel, "Field", {0.5f, 1}, {0.5f, 1}, {kContentWidth, 130}, {0, -(kTitleBottom + kGap)});
    AddRounded(box, kField, 28);
    auto* field = box->gameObject()->AddComponent<Platform::InputField>();
    RectTransform* textRect = MakeStretched(box, "Text");
    // Keeps the text 40 units away from the left and right edges of the box.
    textRect->SetOffsetMin({40, 0});
    textRect->SetOffsetMax({-40, 0});
    Platform::Text* text = AddLabel(textRect, kBodySize, kTitle, Platform::TextAnchor::MiddleLeft);
    text->SetWordWrap(false);
    field->SetTextComponent(text);
    window.textField = field;

    window.confirmButton = MakeButton(MakeButtonRow(panel), "Confirm", "#confirm", ButtonKind::Primary);
});

}  // namespace

}  // namespace OrvaneFramework
