#pragma once

// The screen the UI is drawn on, in pixels. The desktop loop sets it from its window; tests set whatever they need
// (zero and non-finite safe areas included). Headless it starts at 1080 x 1920, the UI's reference resolution.
// Root canvases follow every change at once.

#include "platform/base/Math.h"

namespace Platform {

class Screen {
public:
    static int width();
    static int height();
    // The part of the screen that no notch or rounded corner covers, in pixels from the lower-left corner. The
    // whole screen until SetSafeArea is called.
    static Rect safeArea();

    static void SetSize(int width, int height);
    static void SetSafeArea(const Rect& area);
};

}  // namespace Platform
