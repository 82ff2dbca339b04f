/*
 * Connects the engine's frame loop to the UI and supplies the order that drawing and hit testing
 * share. Ui() installs the hooks on first use: input goes to EventSystem in the input phase, and
 * the canvases are updated in the render phase. StackedRootCanvases sorts the registered canvases,
 * and WalkGraphics goes down one of them depth first.
 */
#include "platform/engine/ui/detail/UiSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectMask2D.h"
#include "platform/engine/ui/detail/CanvasWalk.h"

namespace Platform::detail {

namespace {

// The frame's pointer, wheel and editing keys, as Input has them, to the UI.
void ForwardInput() {
    auto& ui = Ui();
    const Vector2 position(Input::mousePosition());
    // The move goes out before the button events, so that a press in the same frame meets an
    // up-to-date pointer position.
    if (position != ui.inputPosition) {
        ui.inputPosition = position;
        EventSystem::PointerMove(position);
    }
    const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
    // Both in one frame with the button held at its end: it was let go first, then pressed again.
    const bool upFirst = down && up && Input::GetMouseButton(0);
    if (upFirst) EventSystem::PointerUp(position);
    if (down) EventSystem::PointerDown(position);
    if (up && !upFirst) EventSystem::PointerUp(position);
    if (Input::mouseScrollDelta() != Vector2::zero()) EventSystem::Scroll(Input::mouseScrollDelta());
    if (Input::GetKeyDown(KeyCode::Backspace)) EventSystem::SendText("\b");
    if (Input::GetKeyDown(KeyCode::Return)) EventSystem::SendText("\n");
}

}  // namespace

UiSystem& Ui() {
    Engine& engine = Engine::Instance();
    auto& ui = engine.Subsystem<UiSystem>();
    // The flag keeps the hooks from being added twice, as ForwardInput itself calls Ui(). Seeding
    // inputPosition means a pointer that has not moved since then sends no move.
    if (!ui.hooked) {
        ui.hooked = true;
        ui.inputPosition = Vector2(Input::mousePosition());
        engine.AddFrameHook(FramePhase::Input, &ForwardInput);
        engine.AddFrameHook(FramePhase::Render, [] { Canvas::ForceUpdateCanvases(); });
    }
    return ui;
}

std::vector<Canvas*> StackedRootCanvases() {
    std::vector<CanvasEntry> roots;
    for (const CanvasEntry& entry : Ui().canvases) {
        if (entry.canvas->isActiveAndEnabled() && entry.canvas->isRootCanvas()) roots.push_back(entry);
    }
    // Among equal sorting orders the canvas enabled later lies on top: orders 0, 5, 0 enabled at
    // 3, 1, 2 stack as the third, the first, then the second.
    std::stable_sort(roots.begin(), roots.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        if (a.canvas->sortingOrder() != b.canvas->sortingOrder()) {
            return a.canvas->sortingOrder() < b.canvas->sortingOrder();
        }
        return a.enabledAt < b.enabledAt;
    });
    std::vector<Canvas*> stacked;
    stacked.reserve(roots.size());
    for (const CanvasEntry& entry : roots) stacked.push_back(entry.canvas);
    return stacked;
}

namespace {

// Visits an object's graphics before its children's, and children by index, so later visits lie on
// top. An early return skips the whole subtree.
void Walk(const Transform& at, const Vector2* point, const std::function<void(Graphic&)>& visit) {
    const GameObject& object = *at.gameObject();
    if (!object.activeInHierarchy()) return;
    // A disabled canvas, nested ones included, hides everything beneath it.
    for (const Canvas* canvas : object.GetComponents<Canvas>()) {
        if (!canvas->enabled()) return;
    }
    // These tests serve hit testing; a walk without a point still visits masked and non-blocking
    // subtrees.
    if (point) {
        for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
            if (group->enabled() && !group->blocksRaycasts()) return;
        }
        for (const RectMask2D* mask : object.GetComponents<RectMask2D>()) {
            if (mask->enabled() && !mask->Contains(*point)) return;
        }
    }
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->isActiveAndEnabled()) visit(*graphic);
    }
    for (int i = 0; i < at.childCount(); ++i) Walk(*at.GetChild(i), point, visit);
}

}  // namespace

void WalkGraphics(const Canvas& root, const Vector2* point, const std::function<void(Graphic&)>& visit) {
    Walk(*root.transform(), point, visit);
}

}  // namespace Platform::detail
