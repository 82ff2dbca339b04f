#pragma once

// The walks over the canvases that drawing and hit testing share.

#include <functional>
#include <vector>

#include "platform/base/Math.h"

namespace Platform {

class Canvas;
class Graphic;

namespace detail {

// The enabled root canvases, bottom first.
std::vector<Canvas*> StackedRootCanvases();

// Visits every drawn graphic under the root canvas in draw order (bottom first). With a point, the subtrees that do
// not block raycasts, or whose clipping rectangle does not hold the point, are skipped.
void WalkGraphics(const Canvas& root, const Vector2* point, const std::function<void(Graphic&)>& visit);

}  // namespace detail
}  // namespace Platform
