/*
 * Keeps root canvases fitted to the screen and lists the graphics to draw. Enabling a canvas
 * registers it with the shared UI state and disabling removes it. UpdateRootRect derives the root
 * rectangle from the screen size and scale factor; it runs on enabling, on scale changes and in
 * ForceUpdateCanvases, which then refreshes the tree and arranges the layouts.
 */
#include "platform/engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/detail/CanvasWalk.h"
#include "platform/engine/ui/detail/UiSystem.h"

namespace Platform {

namespace {

// NaN fails the comparison, and infinity fails isfinite.
bool PositiveFinite(float v) { return v > 0 && std::isfinite(v); }

}  // namespace

bool Canvas::isRootCanvas() const {
    for (const Transform* at = transform()->parent(); at; at = at->parent()) {
        if (at->GetComponent<Canvas>()) return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* at = transform()->parent(); at; at = at->parent()) {
        // Overwritten at each canvas on the way up, so the last one found is the topmost.
        if (auto* canvas = at->GetComponent<Canvas>()) root = canvas;
    }
    return root;
}

float Canvas::scaleFactor() const {
    const auto* scaler = GetComponent<CanvasScaler>();
    const float scale = scaler && scaler->isActiveAndEnabled() ? scaler->ComputeScale() : scaleFactor_;
    // The fallback of 1 keeps a zero or non-finite scale out of the divisions in UpdateRootRect.
    return PositiveFinite(scale) ? scale : 1.0f;
}

void Canvas::SetScaleFactor(float scale) {
    scaleFactor_ = scale;
    UpdateRootRect();
}

Rect Canvas::pixelRect() const {
    if (isRootCanvas()) {
        return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    }
    return static_cast<const RectTransform*>(transform())->GetWorldBounds();
}

void Canvas::OnEnable() {
    auto& ui = detail::Ui();
    // The growing count records the order of enabling; a canvas enabled again gets a higher
    // number.
    ui.canvases.push_back({this, ++ui.enableCount});
    UpdateRootRect();
}

void Canvas::OnDisable() {
    std::erase_if(detail::Ui().canvases, [this](const detail::CanvasEntry& e) { return e.canvas == this; });
}

void Canvas::UpdateRootRect() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt || !isRootCanvas()) return;
    const float scale = scaleFactor();
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Set only what differs: a change moves the whole tree.
    if (rt->anchorMin() != Vector2::zero() || rt->anchorMax() != Vector2::zero()) rt->SetAnchors({}, {});
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
    // A screen of 1080 x 1920 at scale 2 gives 540 x 960 units, which the local scale of 2 brings
    // back to 1080 x 1920 pixels.
    if (rt->sizeDelta() != screen / scale) rt->SetSizeDelta(screen / scale);
    if (rt->rotation() != Quaternion::identity()) rt->SetRotation(Quaternion::identity());
    const Transform* p = rt->parent();
    const Vector3 parentScale = p ? p->lossyScale() : Vector3::one();
    // Divides out the parent's scale so that the world scale equals the scale factor: scale 3
    // under a parent scaled by 2 gives 1.5.
    const Vector3 localScale(scale / parentScale.x, scale / parentScale.y, scale / parentScale.z);
    if (rt->localScale() != localScale) rt->SetLocalScale(localScale);
    const Vector3 centre(screen.x / 2, screen.y / 2, 0);
    // The pivot is in the middle, so placing it at the screen's centre puts the lower left corner
    // at the origin.
    if (rt->position() != centre) rt->SetPosition(centre);
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* canvas : detail::StackedRootCanvases()) {
        canvas->UpdateRootRect();
        // The order matters: the root rectangle is set first, the tree is refreshed from it, and
        // only then do the layout groups arrange their children.
        static_cast<const RectTransform*>(canvas->transform())->RefreshTree();
        for (LayoutGroup* layout : canvas->GetComponentsInChildren<LayoutGroup>()) {
            if (layout->isActiveAndEnabled()) layout->Arrange();
        }
    }
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() {
    // Brings the layout up to date before the graphics are collected.
    ForceUpdateCanvases();
    std::vector<Graphic*> graphics;
    for (const Canvas* canvas : detail::StackedRootCanvases()) {
        detail::WalkGraphics(*canvas, nullptr, [&](Graphic& g) { graphics.push_back(&g); });
    }
    return graphics;
}

}  // namespace Platform
