/*
 * Reads and writes the screen size and safe area held in the shared UI state.
 */
#include "platform/engine/ui/Screen.h"

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/detail/UiSystem.h"

namespace Platform {

int Screen::width() { return detail::Ui().screenWidth; }
int Screen::height() { return detail::Ui().screenHeight; }
Rect Screen::safeArea() { return detail::Ui().safeArea; }

void Screen::SetSize(int width, int height) {
    auto& ui = detail::Ui();
    ui.screenWidth = width;
    ui.screenHeight = height;
    // Follows the screen only until SetSafeArea is called; after that a resize leaves the area
    // alone.
    if (!ui.safeAreaSet) ui.safeArea = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    // Runs last, once the new size is stored.
    Canvas::ForceUpdateCanvases();
}

void Screen::SetSafeArea(const Rect& area) {
    auto& ui = detail::Ui();
    ui.safeArea = area;
    ui.safeAreaSet = true;
}

}  // namespace Platform
