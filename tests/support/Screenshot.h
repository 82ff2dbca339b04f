#pragma once

// What the active scene shows, drawn as the desktop draws it (SDL's software renderer offscreen, text in the real
// font) and written to a PNG file; no display needed.
//
//     auto image = Platform::Testing::ScreenshotUi(std::string(TOWER_TEST_BINARY_DIR) + "/shop.png");
//     EXPECT_EQ(image.GetPixel(10, 20), Color32(255, 255, 255, 255));   // y counted from the bottom
//
// The frame is drawn at once, without running a frame of the engine. With a size, the UI's screen takes that size
// first (and keeps it), as the window's does on the desktop.

#include <string>

#include "platform/render/Image.h"

namespace Platform::Testing {

// At the UI's screen size (1080 x 1920 unless the test set another).
Render::Image ScreenshotUi(const std::string& path);
Render::Image ScreenshotUi(const std::string& path, int width, int height);

}  // namespace Platform::Testing
