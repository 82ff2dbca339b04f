/*
 * Builds the window templates and runs the application behind the window tests. SetUp registers
 * the templates and the manager's own template, then normally calls Start and one frame; Start
 * stores the manager pointer that Stack, WindowArea and the lookups dereference, so they need it
 * to have run. The journal is shared by the whole process, so it is cleared both before and after
 * a test.
 */
#include "WindowsTestSupport.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "ui/windows/RootCanvas.h"

namespace WindowsTesting {

using Platform::GameObject;
using Platform::RectTransform;

void LayOut(Window& window, const Layout& layout) {
    window.isFullScreen = layout.fullScreen;
    window.showTopBar = layout.showTopBar;
    window.canvasType = layout.canvas;
    window.keepAlive = layout.keepAlive;
    RectTransform* root = window.RectTransform();
    if (layout.fullScreen) {
        root->SetAnchors({0, 0}, {1, 1});
        root->SetSizeDelta({});
    } else {
        root->SetSizeDelta({600, 400});
    }
    window.gameObject()->AddComponent<Platform::Image>()->SetColor(layout.color);
    if (layout.closeButton) {
        auto* close = GameObject::Create("Close", root)->AddComponent<RectTransform>();
        // Bottom right, clear of the top bar.
        close->SetAnchors({1, 0}, {1, 0});
        close->SetPivot({1, 0});
        close->SetSizeDelta({120, 120});
        close->SetAnchoredPosition({-20, 20});
        close->gameObject()->AddComponent<Platform::Image>()->SetColor({0.8f, 0.2f, 0.2f, 1});
        window.closeButton = close->gameObject()->AddComponent<Platform::Button>();
    }
}

void WindowsTest::SetUp() {
    UiTest::SetUp();
    App<>::ResetStatics();
    // Must come before RegisterTemplates, where a fixture may already name the hooks that are to
    // throw.
    Journal::Get() = {};
    RegisterTemplates();
    // Gives "WindowsTestManager/WindowsManager", which lies beside the "WindowsTest" folder and
    // not in it, so the manager's template is not among the window templates.
    const std::string managerPath = Folder() + "Manager/WindowsManager";
    // The builder captures the fixture, so TearDown has to unregister it before the fixture is
    // gone.
    registrations_.push_back(Platform::Resources::RegisterTemplate(managerPath, [this](GameObject& root) {
        WindowsManager& made = BuildManager(root);
        made.windowsResourcesFolder = Folder();
        ConfigureManager(made);
    }));
    factory_ = std::make_unique<ManagerFactory>(managerPath);
    if (StartAtSetUp()) {
        Start();
        // A first frame, so that a request between frames finds a last frame of kStep.
        Step();
        // Moves the start's lines out, so a test's own journal begins empty.
        startJournal = TakeJournal();
    }
}

void WindowsTest::TearDown() {
    App<>::ResetStatics();
    for (const auto id : registrations_) Platform::Resources::Unregister(id);
    Journal::Get() = {};
    UiTest::TearDown();
}

void WindowsTest::RegisterTemplates() {
    Register<FullA>("FullA", {.fullScreen = true, .showTopBar = true, .color = {0.3f, 0.5f, 0.8f, 1}});
    Register<FullB>("FullB", {.fullScreen = true, .color = {0.3f, 0.7f, 0.4f, 1}});
    Register<FullC>("FullC", {.fullScreen = true, .showTopBar = true, .color = {0.6f, 0.4f, 0.7f, 1}});
    Register<PopA>("PopA", {});
    Register<PopB>("PopB", {});
    Register<PopD>("PopD", {});
    Register<PopAPlus>("PopAPlus", {});
    Register<NoClose>("NoClose", {.closeButton = false});
    Register<HudPop>("HudPop", {.canvas = CanvasType::HUD});
    Register<KeptPop>("KeptPop", {.keepAlive = true});
    Register<ArgsPop>("ArgsPop", {});
    Register<AskBool>("AskBool", {});
    Register<AskText>("AskText", {});
}

IPromise<> WindowsTest::Start() {
    const IPromise<> ready = WindowsTestApp::Create(nullptr, logger, *factory_, false);
    manager_ = dynamic_cast<WindowsManager*>(WindowsTestApp::Main().WindowsManager());
    return ready;
}

Strings WindowsTest::Names(const std::vector<IWindow*>& windows) {
    Strings names;
    // Each window must derive from Window, since the result of the cast is used unchecked.
    for (IWindow* window : windows) names.push_back(dynamic_cast<Window*>(window)->ClassName());
    return names;
}

Strings WindowsTest::Stack() { return Names(manager_->GetWindowStack()); }

Strings WindowsTest::Shown() {
    Strings names;
    // Inactive windows are included in the search and then filtered by IsShown; sorting makes the
    // answer independent of the order in which they are found.
    for (Window* window : Platform::Object::FindObjectsOfType<Window>(true)) {
        if (window->IsShown()) names.push_back(window->ClassName());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Lines written before the call and not yet taken appear in the first frame's list.
std::vector<Strings> WindowsTest::Run(int frames) {
    std::vector<Strings> perFrame;
    for (int i = 0; i < frames; ++i) {
        Step();
        perFrame.push_back(TakeJournal());
    }
    return perFrame;
}

Strings WindowsTest::TakeJournal() { return std::exchange(journal(), {}); }

Platform::Transform* WindowsTest::WindowArea() {
    // Answers the first canvas of type Window below the manager, or null when there is none.
    for (RootCanvas* canvas : manager_->GetComponentsInChildren<RootCanvas>()) {
        if (canvas->type == CanvasType::Window) return canvas->RectTransform();
    }
    return nullptr;
}

}  // namespace WindowsTesting
