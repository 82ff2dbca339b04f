/*
 * Turns pointer moves, presses, wheel steps and typed text into handler calls on UI objects. A
 * move, press, release or scroll hit-tests the screen point, builds an event from the shared
 * pointer state and dispatches it at once, to a remembered object or to the nearest ancestor with
 * a matching handler. That state carries a gesture between calls: PointerDown records the press
 * and drag targets, PointerMove updates hover and may turn the press into a drag, and PointerUp
 * clears the press. Typed text skips the hit test and goes to the selected object.
 */
#include "platform/engine/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/detail/CanvasWalk.h"
#include "platform/engine/ui/detail/UiSystem.h"

namespace Platform {

namespace {

detail::PointerState& Pointer() { return detail::Ui().pointer; }

template <class Handler>
std::vector<Handler*> HandlersOn(const GameObject& object) {
    std::vector<Handler*> handlers;
    if (!object.activeInHierarchy()) return handlers;
    for (Component* component : object.GetComponents<Component>()) {
        auto* handler = dynamic_cast<Handler*>(component);
        if (!handler) continue;
        // The enabled check applies only to a Behaviour; any other component that implements the
        // handler counts as long as its object is active.
        if (const auto* behaviour = dynamic_cast<const Behaviour*>(component);
            behaviour && !behaviour->isActiveAndEnabled()) {
            continue;
        }
        handlers.push_back(handler);
    }
    return handlers;
}

// The search begins at the start object itself. An object whose matching handlers are all disabled
// is passed over, so the event can still reach an ancestor.
template <class Handler>
GameObject* GetEventHandler(GameObject* start) {
    for (Transform* at = start ? start->transform() : nullptr; at; at = at->parent()) {
        if (!HandlersOn<Handler>(*at->gameObject()).empty()) return at->gameObject();
    }
    return nullptr;
}

// Every handler of the object, each guarded.
template <class Handler, class Call>
void Execute(GameObject* object, Call call) {
    // Targets may be null, when nothing was hit or no handler was found, so callers need no check
    // of their own.
    if (!object) return;
    for (Handler* handler : HandlersOn<Handler>(*object)) {
        // The guard sits inside the loop so that one throwing handler does not keep the object's
        // other handlers from the event.
        try {
            call(*handler);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

template <class Handler, class Call>
GameObject* ExecuteHierarchy(GameObject* start, Call call) {
    // Bubbling ends at the first object found; ancestors further up get nothing. The returned
    // object lets PointerDown remember who took the press.
    GameObject* target = GetEventHandler<Handler>(start);
    Execute<Handler>(target, call);
    return target;
}

PointerEventData MakeEventData(const detail::PointerState& p, const RaycastResult& hit) {
    PointerEventData data;
    data.position = p.position;
    data.pressPosition = p.pressPosition;
    data.pointerCurrentRaycast = hit;
    // The hovered list runs innermost first, so its front is the object last found under the
    // pointer. UpdateHover overwrites this field with the new target.
    data.pointerEnter = p.hovered.empty() ? nullptr : p.hovered.front().get();
    data.pointerPress = p.pointerPress.get();
    data.rawPointerPress = p.rawPointerPress.get();
    data.pointerDrag = p.pointerDrag.get();
    data.dragging = p.dragging;
    data.eligibleForClick = p.eligibleForClick;
    data.clickCount = p.pressed ? 1 : 0;
    return data;
}

RaycastResult TopHit(Vector2 point) {
    const auto hits = EventSystem::RaycastAll(point);
    return hits.empty() ? RaycastResult{} : hits.front();
}

bool Contains(const std::vector<GameObject*>& chain, const GameObject* object) {
    return std::find(chain.begin(), chain.end(), object) != chain.end();
}

// Exit for every hovered object the pointer left, enter for every one it came onto, innermost first.
void UpdateHover(GameObject* target, PointerEventData& data) {
    auto& p = Pointer();
    std::vector<GameObject*> now;
    for (Transform* at = target ? target->transform() : nullptr; at; at = at->parent()) {
        now.push_back(at->gameObject());
    }
    std::vector<GameObject*> before;
    for (const auto& handle : p.hovered) {
        // A handle that no longer yields an object is dropped and gets no exit.
        if (GameObject* object = handle.get()) before.push_back(object);
    }
    // The stored set is replaced before any handler runs, so a handler that calls back into the
    // event system sees the new hover state.
    p.hovered.clear();
    for (GameObject* object : now) p.hovered.emplace_back(object);
    data.pointerEnter = target;
    // Objects in both lists get neither event. Moving from one button to its sibling in a panel
    // exits the first and enters the second, while the panel hears nothing.
    for (GameObject* object : before) {
        if (!Contains(now, object)) Execute<IPointerExitHandler>(object, [&](auto& h) { h.OnPointerExit(data); });
    }
    for (GameObject* object : now) {
        if (!Contains(before, object)) Execute<IPointerEnterHandler>(object, [&](auto& h) { h.OnPointerEnter(data); });
    }
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    // Canvases are brought up to date first because the hits depend on where the graphics are now.
    Canvas::ForceUpdateCanvases();
    std::vector<RaycastResult> results;
    const auto stacked = detail::StackedRootCanvases();
    // Root canvases are walked from the back of the stacked list, and each canvas's hits are added
    // in reverse, so the topmost hit comes first in the result.
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it) {
        const Canvas& canvas = **it;
        std::vector<RaycastResult> hits;
        int depth = 0;
        detail::WalkGraphics(canvas, &screenPoint, [&](Graphic& graphic) {
            // Counted before the hit test, so depth is the place among all walked graphics. If the
            // first and third of three are hit, the results carry depths 3 and 1.
            ++depth;
            if (graphic.raycastTarget() && graphic.Raycast(screenPoint)) {
                hits.push_back({graphic.gameObject(), &graphic, screenPoint, canvas.sortingOrder(), depth});
            }
        });
        results.insert(results.end(), hits.rbegin(), hits.rend());
    }
    return results;
}

bool EventSystem::IsPointerOverGameObject() { return !RaycastAll(Pointer().position).empty(); }

Vector2 EventSystem::pointerPosition() { return Pointer().position; }

bool EventSystem::pointerPressed() { return Pointer().pressed; }

void EventSystem::PointerMove(Vector2 position) {
    auto& p = Pointer();
    // Must be taken before the stored position is overwritten.
    const Vector2 delta = position - p.position;
    p.position = position;
    const RaycastResult hit = TopHit(position);
    PointerEventData data = MakeEventData(p, hit);
    data.delta = delta;
    UpdateHover(hit.gameObject, data);
    // Hover is done by now; the rest concerns only a held press that found a drag handler.
    if (!p.pressed || !p.pointerDrag) return;
    // Squared lengths avoid a square root. With a threshold of 10, a move by (6, 8) gives 36 + 64
    // = 100 and starts the drag.
    if (!p.dragging && (position - p.pressPosition).sqrMagnitude() >= pixelDragThreshold * pixelDragThreshold) {
        p.dragging = true;
        data.dragging = true;
        Execute<IBeginDragHandler>(p.pointerDrag.get(), [&](auto& h) { h.OnBeginDrag(data); });
    }
    if (!p.dragging) return;
    // When another object took the press, it gets its up now and is forgotten, so PointerUp sends
    // it neither a second up nor a click. An object that is both press and drag target keeps its
    // press.
    if (p.pointerPress != p.pointerDrag) {
        Execute<IPointerUpHandler>(p.pointerPress.get(), [&](auto& h) { h.OnPointerUp(data); });
        p.eligibleForClick = false;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // The move that begins a drag also delivers its first drag event.
    Execute<IDragHandler>(p.pointerDrag.get(), [&](auto& h) { h.OnDrag(data); });
}

void EventSystem::PointerDown(Vector2 position) {
    auto& p = Pointer();
    // A second press without a release first ends the old one at its last position, so its
    // handlers still get their up.
    if (p.pressed) PointerUp(p.position);
    PointerMove(position);
    // Tested again because the enter and exit handlers run by the move may have changed what lies
    // under the pointer.
    const RaycastResult hit = TopHit(position);
    GameObject* over = hit.gameObject;
    // Set before the event is built, so down handlers see the new press position, a click count of
    // 1 and an eligible click.
    p.pressed = true;
    p.pressPosition = position;
    p.eligibleForClick = true;
    p.dragging = false;
    PointerEventData data = MakeEventData(p, hit);

    // Pressing anywhere outside the selected object takes the focus away, including where nothing
    // selectable is hit. This comes before the down handlers, which may select something
    // themselves.
    if (GetEventHandler<ISelectHandler>(over) != currentSelectedGameObject()) SetSelectedGameObject(nullptr);
    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(over, [&](auto& h) { h.OnPointerDown(data); });
    // An object that handles only clicks still becomes the press target, so that PointerUp can
    // match it.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);
    p.pointerPress = pressed;
    p.rawPointerPress = over;
    p.pointerDrag = GetEventHandler<IDragHandler>(over);
}

void EventSystem::PointerUp(Vector2 position) {
    auto& p = Pointer();
    // A release elsewhere counts as a move first, which updates hover and can itself start or
    // continue a drag.
    if (p.position != position) PointerMove(position);
    if (!p.pressed) return;
    const RaycastResult hit = TopHit(position);
    PointerEventData data = MakeEventData(p, hit);
    // The targets are copied and the shared state cleared before any handler runs, so a handler
    // that calls back in finds the press already over. The event was built earlier and still
    // describes it.
    GameObject* pressed = p.pointerPress.get();
    GameObject* drag = p.pointerDrag.get();
    const bool dragging = p.dragging;
    const bool eligible = p.eligibleForClick;
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.pointerDrag = nullptr;

    Execute<IPointerUpHandler>(pressed, [&](auto& h) { h.OnPointerUp(data); });
    // Both ends are compared after bubbling: pressing a button's label and releasing on its icon
    // clicks the button, while releasing on another button gives only the up.
    if (pressed && eligible && pressed == GetEventHandler<IPointerClickHandler>(hit.gameObject)) {
        Execute<IPointerClickHandler>(pressed, [&](auto& h) { h.OnPointerClick(data); });
    }
    if (drag && dragging) Execute<IEndDragHandler>(drag, [&](auto& h) { h.OnEndDrag(data); });
}

void EventSystem::Scroll(Vector2 delta) {
    auto& p = Pointer();
    const RaycastResult hit = TopHit(p.position);
    PointerEventData data = MakeEventData(p, hit);
    data.scrollDelta = delta;
    ExecuteHierarchy<IScrollHandler>(hit.gameObject, [&](auto& h) { h.OnScroll(data); });
}

void EventSystem::SendText(std::string_view text) {
    Execute<ITextInputHandler>(currentSelectedGameObject(), [&](auto& h) { h.OnTextInput(text); });
}

GameObject* EventSystem::currentSelectedGameObject() { return detail::Ui().selected.get(); }

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    auto& ui = detail::Ui();
    GameObject* previous = ui.selected.get();
    if (previous == selected) return;
    // Stored before the callbacks, so a handler that selects the same object again returns at the
    // check above instead of recursing.
    ui.selected = selected;
    Execute<IDeselectHandler>(previous, [](auto& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(selected, [](auto& h) { h.OnSelect(); });
}

}  // namespace Platform
