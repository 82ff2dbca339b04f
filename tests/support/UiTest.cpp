/*
 * Clicks UI objects by turning them into a screen point and sending the event system a move, a
 * press and a release there, and builds the canvases and rectangles to click on.
 */
#include "UiTest.h"

#include "platform/engine/ui/EventSystem.h"

namespace Platform::Testing {

void ClickAt(Vector2 point) {
    EventSystem::PointerMove(point);
    EventSystem::PointerDown(point);
    EventSystem::PointerUp(point);
}

Vector2 ScreenCentreOf(const GameObject* object) {
    const auto* rect = dynamic_cast<const RectTransform*>(object->transform());
    if (!rect) return Vector2(object->transform()->position());
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre even of a rotated
    // rectangle.
    return Vector2((corners[0] + corners[2]) / 2);
}

bool ClickOn(const GameObject* object) {
    if (!object) return false;
    const Vector2 point = ScreenCentreOf(object);
    const auto hits = EventSystem::RaycastAll(point);
    // Judged before the click, whose handlers may hide or move the object; the click is sent even
    // when something covers it.
    const bool reaches = !hits.empty() && hits.front().gameObject->transform()->IsChildOf(*object->transform());
    ClickAt(point);
    return reaches;
}

bool ClickOn(const Component* component) { return component && ClickOn(component->gameObject()); }

Canvas* UiTest::MakeCanvas(std::string name, int sortingOrder) {
    auto* canvas = GameObject::Create(std::move(name))->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

RectTransform* UiTest::MakeRect(std::string name, Transform* parent, Vector2 size, Vector2 anchoredPosition) {
    auto* rect = GameObject::Create(std::move(name), parent)->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(anchoredPosition);
    return rect;
}

}  // namespace Platform::Testing
