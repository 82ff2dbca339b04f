#pragma once

// A root canvas of the windows: a component on a canvas object, of one CanvasType. Its window area (RectTransform)
// is the safe-area rectangle when it has one, else its own rectangle; the windows and the two animation
// containers are children of that area.
//
//     auto* root = GameObject::Create("Window", manager.transform())->AddComponent<Canvas>();
//     auto* safeArea = GameObject::Create("SafeArea", root->transform())->AddComponent<RectTransform>();
//     root->gameObject()->AddComponent<RootCanvas>([&](RootCanvas& c) { c.safeAreaRect = safeArea; });

#include <memory>

#include "core/services/IRootCanvas.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"

namespace OrvaneFramework {

class RootCanvas final : public Platform::Behaviour, public IRootCanvas {
public:
    // A new object under `parent` with a rectangle and a canvas group, at local position 0 and scale 1.
    class Container {
    public:
        Container(std::string name, Platform::Transform* parent);

        Platform::RectTransform* rectTransform;
        Platform::CanvasGroup* canvasGroup;
    };

    CanvasType type = CanvasType::Window;
    // May be empty: a child rectangle that is fitted to the screen's safe area and holds the windows.
    Platform::ObjectPtr<Platform::RectTransform> safeAreaRect;

    RootCanvas() = default;
    // A copy makes its own canvas lookup and containers.
    RootCanvas(const RootCanvas& other) : Behaviour(other), type(other.type), safeAreaRect(other.safeAreaRect) {}

    CanvasType Type() const { return type; }
    void SetType(CanvasType value) { type = value; }
    Platform::Canvas* Canvas() override;
    // The window area.
    Platform::RectTransform* RectTransform();
    // Made under the window area on first use, named "showContainer" and "hideContainer".
    Container& ShowContainer();
    Container& HideContainer();

    // Sets the safe-area rectangle's anchors to the screen's safe area as fractions of the canvas's pixel size.
    // Nothing without the rectangle, while the canvas has no pixel size, or when a value is not finite.
    void ApplySafeArea();

protected:
    void OnEnable() override;

private:
    Platform::ObjectPtr<Platform::Canvas> canvas_;
    std::unique_ptr<Container> showContainer_;
    std::unique_ptr<Container> hideContainer_;
    Platform::ObjectPtr<Platform::RectTransform> rectTransform_;
};

}  // namespace OrvaneFramework
