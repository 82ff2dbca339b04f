/*
 * Adds a hook to the early phase of the engine's frames that looks the consent window up afresh
 * and, once it is shown and no window animation runs, feeds one click to the control that the
 * answer needs next.
 */
#include "HeadlessConsent.h"

#include "core/app/App.h"
#include "core/services/IWindowsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/stock/PrivacyPolicyWindow.h"

namespace {

// A press and a release at the centre of the control, read in the next frame.
void Click(const Platform::Component* control) {
    const auto* rect = dynamic_cast<const Platform::RectTransform*>(control->gameObject()->transform());
    if (!rect) return;
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and (300,
    // 260) give (200, 230).
    Platform::Input::FeedMousePosition(Platform::Vector2((corners[0] + corners[2]) / 2));
    Platform::Input::FeedMouseButton(0, true);
    Platform::Input::FeedMouseButton(0, false);
}

}  // namespace

void AnswerConsentWindow(Platform::Engine& engine, ConsentAnswer answer) {
    engine.AddFrameHook(Platform::FramePhase::EarlyUpdate, [answer] {
        OrvaneFramework::IApp* app = OrvaneFramework::App<>::Core();
        auto* windows = app ? app->GetModule<OrvaneFramework::IWindowsManager>() : nullptr;
        if (!windows || windows->IsShowingAnimation()) return;
        const auto* window = windows->GetWindow<OrvaneFramework::PrivacyPolicyWindow>();
        if (!window || !window->IsShown()) return;
        if (answer == ConsentAnswer::Refuse) {
            Click(window->denyButton.get());
        } else if (!window->agreementToggle->IsOn()) {
            // Accepting takes two clicks in different frames: this one switches the toggle on, and
            // a later frame that finds it on presses accept.
            Click(window->agreementToggle.get());
        } else {
            Click(window->acceptButton.get());
        }
    });
}
