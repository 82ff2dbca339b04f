/*
 * Builds the windows manager's object tree in code and registers that builder under the template
 * path, so loading the path yields a finished manager. The builder adds the manager first, then
 * the window canvas with its safe area and top bar, and last the HUD canvas.
 */
#include "ui/windows/WindowsManagerTemplate.h"

#include <string>

#include "platform/engine/Resources.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/windows/RootCanvas.h"
#include "ui/windows/TopBar.h"

namespace OrvaneFramework {

namespace {

using Platform::GameObject;
using Platform::RectTransform;

// The type travels through AddComponent's setup callback, captured by value, and the object takes
// its name from the same enum value.
RootCanvas& MakeRootCanvas(GameObject& parent, CanvasType type, int sortingOrder) {
    auto* object = GameObject::Create(std::string(Platform::EnumName(type)), parent.transform());
    object->AddComponent<Platform::Canvas>()->SetSortingOrder(sortingOrder);
    object->AddComponent<Platform::CanvasScaler>();
    return *object->AddComponent<RootCanvas>([type](RootCanvas& canvas) { canvas.type = type; });
}

// Anchors at opposite corners with zero size delta and offset make the rectangle match its parent
// at any size.
RectTransform* Stretched(RectTransform* rect) {
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({});
    rect->SetAnchoredPosition({});
    return rect;
}

}  // namespace

WindowsManager& BuildWindowsManager(GameObject& root) {
    auto* manager = root.AddComponent<WindowsManager>();

    RootCanvas& windows = MakeRootCanvas(root, CanvasType::Window, 1);
    auto* safeArea = Stretched(GameObject::Create("SafeArea", windows.transform())->AddComponent<RectTransform>());
    windows.safeAreaRect = safeArea;

    auto* bar = GameObject::Create("TopBar", safeArea)->AddComponent<RectTransform>();
    // Both anchors lie on the top edge, so the width follows the parent while the size delta's 160
    // is the full height; the pivot at y = 1 makes the bar hang down from that edge.
    bar->SetAnchors({0, 1}, {1, 1});
    bar->SetPivot({0.5f, 1});
    bar->SetSizeDelta({0, TopBarHeight});
    bar->SetAnchoredPosition({});
    bar->gameObject()->AddComponent<Platform::Canvas>();
    bar->gameObject()->AddComponent<Platform::Image>()->SetColor({0.13f, 0.15f, 0.22f, 0.92f});
    bar->gameObject()->AddComponent<TopBar>();
    manager->topBarObject = bar->gameObject();

    MakeRootCanvas(root, CanvasType::HUD, 0);
    return *manager;
}

namespace {

[[maybe_unused]] const auto registered = Platform::Resources::RegisterTemplate(
    std::string(WindowsManagerTemplatePath), [](GameObject& root) { BuildWindowsManager(root); });

}  // namespace

}  // namespace OrvaneFramework
