/*
 * Asks for agreement to a privacy text and answers with a bool. The toggle controls whether the
 * accept button can be pressed; accept resolves true, deny resolves false, and both then hide the
 * window. OnInit wires the widgets, while OnStartShowing loads the arguments of the current show.
 */
#include "ui/stock/PrivacyPolicyWindow.h"

#include "platform/engine/GameObject.h"
#include "ui/stock/StockStyle.h"
#include "ui/windows/WindowTemplate.h"

namespace OrvaneFramework {

void PrivacyPolicyWindow::OnInit() {
    acceptButton->onClick().AddListener(this, &PrivacyPolicyWindow::OnAccepClick);
    if (denyButton) denyButton->onClick().AddListener(this, &PrivacyPolicyWindow::OnDenyClick);
    agreementToggle->OnValueChanged().AddListener(this, &PrivacyPolicyWindow::OnAgreementToggleValueChanged);
}

void PrivacyPolicyWindow::OnStartShowing(const Args& args) {
    WindowWithArgsAndResult::OnStartShowing(args);
    privacyText->Text()->SetText(args.messageBody);
    agreementToggle->SetValue(args.acceptedByDefault);
    // Set directly, without relying on the toggle's change event: the value may equal the one left
    // from an earlier show.
    acceptButton->SetInteractable(args.acceptedByDefault);
}

void PrivacyPolicyWindow::OnAgreementToggleValueChanged(bool agreed) { acceptButton->SetInteractable(agreed); }

void PrivacyPolicyWindow::OnAccepClick() {
    // The result is given before the hide begins, so it is settled by the time the window closes.
    Resolve(true);
    Hide();
}

void PrivacyPolicyWindow::OnDenyClick() {
    Resolve(false);
    Hide();
}

namespace {

using namespace StockStyle;
using Platform::RectTransform;
using Platform::TextAnchor;

constexpr float kPanelHeight = 1080;
constexpr float kToggleHeight = 110;

// A check box with its caption; the whole row takes the tap.
SimpleToggle* MakeAgreementToggle(RectTransform* panel, float bottom) {
    RectTransform* row =
        MakeRect(panel, "Agreement", {0.5f, 0}, {0.5f, 0}, {kContentWidth, kToggleHeight}, {0, bottom});
    // An invisible graphic as large as the row, so a tap on the caption or the space around it
    // counts too.
    row->gameObject()->AddComponent<Platform::Image>()->SetColor(Platform::Color::clear());
    RectTransform* box = MakeRect(row, "Box", {0, 0.5f}, {0, 0.5f}, {84, 84});
    AddRounded(box, kOutline, 20);
    RectTransform* inside = MakeStretched(box, "Inside");
    // An inset of 5 leaves a ring of the outline colour around the box. The inner radius is
    // smaller by the same amount, 20 - 5 = 15, so the ring keeps its width at the corners.
    inside->SetOffsetMin({5, 5});
    inside->SetOffsetMax({-5, -5});
    AddRounded(inside, kPanel, 15);
    // Added after the inside and as large as the box, so when active it covers both the inside and
    // the ring.
    RectTransform* on = MakeStretched(box, "Checked");
    AddRounded(on, kPrimary, 20);
    AddLabel(MakeStretched(on, "Mark"), 60, kPrimaryText, TextAnchor::MiddleCenter, true)->SetText("\u2713");
    RectTransform* caption = MakeStretched(row, "Caption");
    caption->SetOffsetMin({84 + kGap, 0});
    AddLocalizedLabel(caption, "#privacy_agree", 42, kTitle, TextAnchor::MiddleLeft);
    return row->gameObject()->AddComponent<SimpleToggle>(
        [&](SimpleToggle& toggle) { toggle.enabledStateObject = on->gameObject(); });
}

[[maybe_unused]] const auto registered = RegisterWindowTemplate<PrivacyPolicyWindow>([](PrivacyPolicyWindow& window) {
    RectTransform* panel = MakePopUp(window, kPanelHeight);
    MakeTitle(panel, "#privacy_title");
    // The panel is stacked from the bottom: buttons, toggle, text. The text's lower edge is the
    // toggle's bottom plus its height of 110 and a gap, so a taller toggle shortens the text
    // instead of overlapping it.
    const float toggleBottom = kPadding + kButtonHeight + kGap;
    RectTransform* bodyRect = MakeBodyRect(panel, kTitleBottom + kGap, toggleBottom + kToggleHeight + kGap);
    auto* body = bodyRect->gameObject()->AddComponent<Platform::RichText>();
    Style(body, 44, kBody, TextAnchor::UpperLeft);
    // Its links take the tap.
    body->SetRaycastTarget(true);
    window.privacyText = bodyRect->gameObject()->AddComponent<HyperLink>();
    window.agreementToggle = MakeAgreementToggle(panel, toggleBottom);
    RectTransform* row = MakeButtonRow(panel);
    window.denyButton = MakeButton(row, "Refuse", "#refuse", ButtonKind::Secondary);
    window.acceptButton = MakeButton(row, "Accept", "#accept", ButtonKind::Primary);
});

}  // namespace

}  // namespace OrvaneFramework
