#pragma once

// The consent window: the policy text (rich text whose links open as addresses when tapped), an agreement toggle,
// and accept and refuse buttons. Accept can be pressed exactly while the toggle is on. It answers whether the
// player accepted; what a refusal means is the opener's business, and so is keeping the answer.
//
//     windows->Show<PrivacyPolicyWindow, PrivacyPolicyWindow::Args, bool>({false, body})
//         .Done([](bool accepted) { ... });
//
// It has no close button: the back key leaves it up.

#include <string>

#include "platform/engine/ui/Button.h"
#include "ui/widgets/HyperLink.h"
#include "ui/widgets/SimpleToggle.h"
#include "ui/windows/WindowWithResult.h"

namespace OrvaneFramework {

struct PrivacyPolicyWindowArgs {
    bool acceptedByDefault = false;
    // Rich text with <link="address">...</link> links.
    std::string messageBody;
};

class PrivacyPolicyWindow : public WindowWithArgsAndResult<PrivacyPolicyWindowArgs, bool> {
public:
    using Args = PrivacyPolicyWindowArgs;

    Platform::ObjectPtr<Platform::Button> acceptButton;
    Platform::ObjectPtr<SimpleToggle> agreementToggle;
    Platform::ObjectPtr<HyperLink> privacyText;
    // The refuse control, which calls OnDenyClick.
    Platform::ObjectPtr<Platform::Button> denyButton;

    PrivacyPolicyWindow() = default;
    PrivacyPolicyWindow(const PrivacyPolicyWindow& other)
        : WindowWithArgsAndResult(other),
          acceptButton(other.acceptButton),
          agreementToggle(other.agreementToggle),
          privacyText(other.privacyText),
          denyButton(other.denyButton) {}

    void OnAccepClick();
    void OnDenyClick();
    void OnAgreementToggleValueChanged(bool agreed);

protected:
    void OnInit() override;
    void OnStartShowing(const Args& args) override;
};

}  // namespace OrvaneFramework
