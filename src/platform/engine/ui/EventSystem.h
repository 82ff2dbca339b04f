#pragma once

// Pointer events and the keyboard focus of the UI.
//
// Any component receives pointer events by implementing a handler interface below:
//
//     class WindowCover : public Behaviour, public IPointerClickHandler {
//         void OnPointerClick(PointerEventData& e) override { ... e.position ... }
//     };
//
// The hit test (RaycastAll) finds the raycast-target graphics under a screen point, topmost first: root canvases by
// their stacking order, then the draw order inside each, through world transforms (a scaled or rotated window hits
// where it is drawn). Inactive objects, disabled canvases and graphics, subtrees of a canvas group that does not
// block raycasts, and points outside a clipping rectangle (RectMask2D) are passed over. An event goes to the
// topmost hit's object, or bubbles up to the nearest ancestor with an enabled handler of its kind; every handler
// component of that object gets it. Enter and exit go to each object that the pointer comes onto or leaves, with
// its ancestors, without bubbling.
//
// - down goes where the pointer is pressed; up goes back to that object, wherever the pointer is released;
// - a click follows an up when the release lands on the same click handler as the press;
// - moving a pressed pointer by pixelDragThreshold starts a drag for the nearest drag handler of the pressed object
//   (a scroll view); once dragging, the press gets its up and no click;
// - the wheel goes to the nearest scroll handler under the pointer.
//
// The desktop loop feeds the pointer once per frame from Input; tests call the same functions (or ClickAt and
// ClickOn of the test support), which dispatch at once. Exceptions from handlers go to the engine log.

#include <string_view>
#include <vector>

#include "platform/base/Math.h"

namespace Platform {

class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Vector2 screenPosition;
    // Of the root canvas the graphic is drawn in.
    int sortingOrder = 0;
    // The graphic's place in its canvas's draw order; higher is on top.
    int depth = 0;

    bool isValid() const { return gameObject != nullptr; }
};

// What a handler learns of the pointer. The objects are those of the current press; valid during the call.
struct PointerEventData {
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    int clickCount = 0;
    RaycastResult pointerCurrentRaycast;
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
// The keyboard focus (EventSystem::SetSelectedGameObject).
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
// Typed text for the focused object: UTF-8, with "\b" for a backspace and "\n" for the return key.
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view text) = 0;
};

class EventSystem {
public:
    static constexpr float pixelDragThreshold = 10;

    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    // Whether the pointer's last position is over a raycast target.
    static bool IsPointerOverGameObject();
    static Vector2 pointerPosition();
    static bool pointerPressed();

    static void PointerMove(Vector2 position);
    // Moves the pointer there first.
    static void PointerDown(Vector2 position);
    static void PointerUp(Vector2 position);
    // Wheel notches at the pointer's position: y > 0 away from the user.
    static void Scroll(Vector2 delta);
    // To the focused object.
    static void SendText(std::string_view text);

    static GameObject* currentSelectedGameObject();
    static void SetSelectedGameObject(GameObject* selected);
};

}  // namespace Platform
