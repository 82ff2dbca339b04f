/*
 * Shows and hides the bar through the canvas that Init looks up; until then a change only stores
 * the state.
 */
#include "ui/windows/TopBar.h"

#include "core/app/App.h"

namespace OrvaneFramework {

void TopBar::Init() {
    canvas_ = GetComponent<Platform::Canvas>();
    rectTransform_ = GetComponent<Platform::RectTransform>();
    App<>::InitPromise().Done([bar = Platform::ObjectPtr<TopBar>(this)] {
        if (bar) bar->OnInit();
    });
}

void TopBar::SetIsShown(bool shown) {
    // Stored first, so that an overridden Show or Hide already reads the new state from IsShown.
    shown_ = shown;
    if (shown) {
        Show();
    } else {
        Hide();
    }
}

void TopBar::Show() {
    if (canvas_) canvas_->SetEnabled(true);
}

void TopBar::Hide() {
    if (canvas_) canvas_->SetEnabled(false);
}

}  // namespace OrvaneFramework
