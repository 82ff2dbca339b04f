#pragma once

// A canvas draws and hit-tests the UI subtree under it. A root canvas (one with no canvas above it) covers the whole
// screen: its rectangle is the screen's size divided by its scale factor, centred on the screen, scaled by the
// scale factor, so that its world units are screen pixels. Canvases nested inside it only group; disabling any
// canvas hides its subtree from drawing and hit tests while the objects stay active.
//
// Root canvases are stacked by sortingOrder (higher on top; equal orders in the order they were enabled), and the
// graphics inside a canvas by the tree's order (later siblings and children on top of earlier ones).
//
//     auto* root = GameObject::Create("Window")->AddComponent<Canvas>();
//     root->gameObject()->AddComponent<CanvasScaler>();     // 1080 x 1920 portrait reference

#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/RectTransform.h"

namespace Platform {

class Graphic;
class CanvasScaler;

class Canvas final : public Behaviour {
public:
    using RequiredComponent = RectTransform;

    Canvas() = default;
    Canvas(const Canvas&) = default;

    bool isRootCanvas() const;
    // The topmost canvas at or above this one.
    Canvas* rootCanvas() const;

    int sortingOrder() const noexcept { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Screen pixels per canvas unit, of the root canvas: a CanvasScaler on the same object decides it when it is
    // enabled, else the value set here (1 by default).
    float scaleFactor() const;
    void SetScaleFactor(float scale);
    // The screen area the canvas covers, in pixels: the whole screen for a root canvas, the rectangle's bounds on
    // the screen for a nested one.
    Rect pixelRect() const;

    // Brings every enabled canvas up to date: root rectangles follow the screen, layout groups arrange their
    // children, rectangles moved by the engine are placed. The engine does it every frame before drawing; the
    // hit test does it before it looks.
    static void ForceUpdateCanvases();
    // Every graphic that is drawn, bottom first: root canvases in stacking order, each in tree order.
    static std::vector<Graphic*> GraphicsInDrawOrder();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CanvasScaler;
    void UpdateRootRect();

    int sortingOrder_ = 0;
    float scaleFactor_ = 1;
};

}  // namespace Platform
