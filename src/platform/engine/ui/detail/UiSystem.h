#pragma once

// The UI's state in one engine: the screen, the enabled canvases, the pointer and the keyboard focus, the text
// metrics. Only the UI's own .cpp files include this.

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/FontMetrics.h"

namespace Platform {

class Canvas;
class GameObject;

namespace detail {

struct CanvasEntry {
    Canvas* canvas = nullptr;
    std::uint64_t enabledAt = 0;
};

struct PointerState {
    Vector2 position;
    Vector2 pressPosition;
    ObjectPtr<GameObject> pointerPress;
    ObjectPtr<GameObject> rawPointerPress;
    ObjectPtr<GameObject> pointerDrag;
    // The hovered object and its ancestors, innermost first.
    std::vector<ObjectPtr<GameObject>> hovered;
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
};

struct UiSystem {
    int screenWidth = 1080;
    int screenHeight = 1920;
    Rect safeArea{0, 0, 1080, 1920};
    bool safeAreaSet = false;

    std::vector<CanvasEntry> canvases;
    std::uint64_t enableCount = 0;

    PointerState pointer;
    ObjectPtr<GameObject> selected;

    Render::FixedFontMetrics fixedMetrics;
    const Render::IFontMetrics* metrics = nullptr;

    bool hooked = false;
    // The pointer as Input last reported it: only its changes move the UI's pointer.
    Vector2 inputPosition;
};

// The current engine's UI; the first use adds the UI's frame hooks.
UiSystem& Ui();

}  // namespace detail
}  // namespace Platform
