/*
 * Shows a localized text and hides itself. OnStartShowing sets the text and starts an unscaled
 * wait whose end calls Hide.
 */
#include "ui/stock/PopUpMessage.h"

#include "core/app/App.h"
#include "core/services/ITimer.h"
#include "ui/stock/StockStyle.h"
#include "ui/stock/detail/Localize.h"
#include "ui/windows/WindowTemplate.h"

namespace OrvaneFramework {

void PopUpMessage::OnStartShowing(const std::string& key) {
    WindowWithArgs::OnStartShowing(key);
    messageText->SetText(detail::Localize(key));
    IApp* app = App<>::Core();
    ITimer* timer = app ? app->Timer() : nullptr;
    // Without an app or a timer the text is still shown, but no hide is scheduled.
    if (!timer) return;
    // The wait can outlast the window, hence the tested pointer rather than a bare this.
    timer->WaitForUnscaled(showDuration).Done([self = Platform::ObjectPtr<PopUpMessage>(this)] {
        if (self) self->Hide();
    });
}

namespace {

using namespace StockStyle;

// A dark pill below the middle of the screen, clear of a pop-up's panel and buttons.
[[maybe_unused]] const auto registered = RegisterWindowTemplate<PopUpMessage>([](PopUpMessage& window) {
    window.isFullScreen = false;
    Platform::RectTransform* root = Place(window.RectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 150}, {0, -620});
    // The radius is half of the height of 150, which makes the ends round.
    AddRounded(root, kTitle.WithAlpha(0.94f), 75);
    auto* text = MakeStretched(root, "Message");
    text->SetOffsetMin({kPadding, 0});
    text->SetOffsetMax({-kPadding, 0});
    window.messageText = AddLabel(text, kBodySize, kPrimaryText, Platform::TextAnchor::MiddleCenter, true);
});

}  // namespace

}  // namespace OrvaneFramework
