#pragma once

// The engine's UI on the 2D layer: every graphic of the enabled root canvases (Canvas::GraphicsInDrawOrder), bottom
// first, as the images and text runs the renderer draws. The scene renderer adds them in the render phase, before
// the overlay drawers of order 0.
//
// A graphic's rectangle goes on the screen with its transform's rotation and scale in the screen's plane (a skew
// from non-uniform scale under a rotated parent is dropped). Text is rasterised at its size on the screen, so that
// a canvas scaled down to a small window still shows sharp glyphs.

#include "platform/render/Frame.h"

#include <vector>

namespace Platform::Render {

void AppendCanvases(std::vector<UiItem>& items);

}  // namespace Platform::Render
