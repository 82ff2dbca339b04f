/*
 * Gives windows the rectangle they live in and the containers they are animated in, each looked up
 * or made on first use. When the component is enabled, the safe-area rectangle is fitted by its
 * anchors; without such a rectangle the canvas's own one is the window area.
 */
#include "ui/windows/RootCanvas.h"

#include "core/app/ExtentionMethods.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Screen.h"

namespace OrvaneFramework {

using Platform::Vector2;
using Platform::Vector3;

RootCanvas::Container::Container(std::string name, Platform::Transform* parent) {
    auto* object = Platform::GameObject::Create(std::move(name));
    rectTransform = object->AddComponent<Platform::RectTransform>();
    canvasGroup = object->AddComponent<Platform::CanvasGroup>();
    rectTransform->SetParent(parent, true);
    // Set after the parent, since joining it can change the local scale and position.
    rectTransform->SetLocalScale(Vector3::one());
    rectTransform->SetLocalPosition(Vector3::zero());
}

Platform::Canvas* RootCanvas::Canvas() {
    if (!canvas_) canvas_ = GetComponent<Platform::Canvas>();
    return canvas_.get();
}

Platform::RectTransform* RootCanvas::RectTransform() {
    if (safeAreaRect) return safeAreaRect.get();
    if (!rectTransform_) rectTransform_ = GetComponent<Platform::RectTransform>();
    return rectTransform_.get();
}

RootCanvas::Container& RootCanvas::ShowContainer() {
    // The parent is the window area of this first call; a safeAreaRect assigned later does not
    // move a container that already exists.
    if (!showContainer_) showContainer_ = std::make_unique<Container>("showContainer", RectTransform());
    return *showContainer_;
}

RootCanvas::Container& RootCanvas::HideContainer() {
    if (!hideContainer_) hideContainer_ = std::make_unique<Container>("hideContainer", RectTransform());
    return *hideContainer_;
}

void RootCanvas::ApplySafeArea() {
    if (!safeAreaRect) return;
    const Platform::Rect area = Platform::Screen::safeArea();
    if (!ExtentionMethods::IsValid(area.x) || !ExtentionMethods::IsValid(area.y) ||
        !ExtentionMethods::IsValid(area.width) || !ExtentionMethods::IsValid(area.height)) {
        return;
    }
    Platform::Canvas* canvas = Canvas();
    if (!canvas) return;
    const Platform::Rect pixels = canvas->pixelRect();
    // Without a pixel size the fractions would not be finite.
    if (!(pixels.width > 0) || !(pixels.height > 0)) return;
    // For a canvas of 1000 x 2000 pixels and a safe area at (0, 100) of size 1000 x 1800, min is
    // (0, 0.05) and max is (1, 0.95).
    const Vector2 min(area.x / pixels.width, area.y / pixels.height);
    const Vector2 max((area.x + area.width) / pixels.width, (area.y + area.height) / pixels.height);
    for (const float value : {min.x, min.y, max.x, max.y}) {
        if (!ExtentionMethods::IsValid(value)) return;
    }
    safeAreaRect->SetAnchors(min, max);
}

void RootCanvas::OnEnable() { ApplySafeArea(); }

}  // namespace OrvaneFramework
