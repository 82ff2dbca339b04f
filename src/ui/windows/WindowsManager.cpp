#include "ui/windows/WindowsManager.h"

#include <algorithm>
#include <exception>

#include "core/app/IApp.h"
#include "platform/base/Enum.h"
#include "platform/base/Format.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "ui/windows/detail/ClassName.h"

namespace OrvaneFramework {

using Platform::Debug;
using Platform::Vector3;

namespace {

// A hook of a window runs inside an action or an animation step: what it throws is logged, and the show or hide
// goes on.
template <class F>
void Guarded(F&& hook) {
    try {
        hook();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

}  // namespace

WindowsManager::WindowsManager(const WindowsManager& other)
    : BehaviourModule(other),
      windowsResourcesFolder(other.windowsResourcesFolder),
      animationScaleCurve(other.animationScaleCurve),
      animationAlphaCurve(other.animationAlphaCurve),
      topBarObject(other.topBarObject),
      animationDuration(other.animationDuration) {}

IPromise<> WindowsManager::GetInitPromise() {
    for (RootCanvas* canvas : GetComponentsInChildren<RootCanvas>()) {
        canvases_.emplace_back(canvas);
        canvas->ApplySafeArea();
    }

    if (topBarObject) topBar_ = topBarObject->GetComponent<ITopBar>();
    if (topBar_) {
        topBar_->Init();
        if (Platform::RectTransform* bar = topBar_->RectTransform()) {
            topBarStartPos_ = bar->localPosition();
            topBarParent_ = bar->parent();
        }
        topBar_->SetIsShown(false);
    }

    if (IResourcesManager* resources = app()->ResourcesManager())
        resources->LoadAll(windowsResourcesFolder, allWindows_);
    for (Window* original : allWindows_) {
        const std::type_index windowClass(typeid(*original));
        if (windowsByClass_.contains(windowClass)) {
            Debug::LogError("Ignoring window " + original->name() + " of type " + original->ClassName() +
                            ". Already added! Remove the duplicate from Resources/" + windowsResourcesFolder);
            continue;
        }
        Platform::GameObject* copy = Platform::Object::Instantiate(original->gameObject());
        if (!copy) continue;
        copy->SetName(original->name());
        auto* window = copy->GetComponent<Window>();
        try {
            window->Init(*this);
        } catch (...) {
            Debug::LogException(std::current_exception());
            Debug::LogError("Window <b>" + copy->name() + "</b> not initialized! Exception was thrown. Ignoring...");
            copy->SetActive(false);
            continue;
        }
        Platform::RectTransform* rect = window->RectTransform();
        rect->SetParent(FindCanvas(window->canvasType)->RectTransform(), true);
        rect->SetLocalScale(Vector3::one());
        if (window->isFullScreen) {
            rect->SetAnchoredPosition({});
            rect->SetSizeDelta({});
        } else {
            rect->SetAnchoredPosition(original->RectTransform()->anchoredPosition());
            rect->SetSizeDelta(original->RectTransform()->sizeDelta());
        }
        window->SetHidden();
        windowInstances_.push_back(window);
        windowsByClass_.emplace(windowClass, window);
    }

    // Each hook guarded, so that one window's failure does not hold back the handlers after this one.
    app()->Ready().Done([manager = Platform::ObjectPtr<WindowsManager>(this)] {
        if (!manager) return;
        for (Window* window : manager->windowInstances_) Guarded([window] { window->OnAppInitialized(); });
    });
    return Promise<>::Resolved();
}

void WindowsManager::Update() {
    if (Platform::Input::GetKeyDown(Platform::KeyCode::Escape)) OnBackKey();
    ProcessActionQueue();
}

void WindowsManager::OnBackKey() {
    if (windowStack_.empty()) return;
    Window* top = windowStack_.back();
    if (!top->CanBeClosed()) return;
    if (top->isFullScreen) {
        HideTopFullScreenWindow();
    } else {
        windowStack_.pop_back();
        Enqueue([this, top] { HideSingle(top); });
    }
}

Window* WindowsManager::FindWindow(std::type_index windowClass) {
    if (const auto it = windowsByClass_.find(windowClass); it != windowsByClass_.end()) return it->second;
    const std::string name = detail::ShortClassName(windowClass.name());
    Debug::LogError("Error trying to get window of type " + name + ". Not found! Put window prefab with script " +
                    name + " attached to it inside Resources/" + windowsResourcesFolder);
    return nullptr;
}

IWindow* WindowsManager::GetWindow(std::type_index windowClass) { return FindWindow(windowClass); }

IWindow* WindowsManager::Show(std::type_index windowClass) {
    Window* window = FindWindow(windowClass);
    Show(window);
    return window;
}

IWindow* WindowsManager::Hide(std::type_index windowClass) {
    Window* window = FindWindow(windowClass);
    if (window) Hide(window);
    return window;
}

IWindow* WindowsManager::GetTopWindow() { return windowStack_.empty() ? nullptr : windowStack_.back(); }

IWindow* WindowsManager::GetBottomWindow() { return windowStack_.empty() ? nullptr : windowStack_.front(); }

std::vector<IWindow*> WindowsManager::GetWindowStack() { return {windowStack_.rbegin(), windowStack_.rend()}; }

void WindowsManager::Show(Window* window) {
    if (!window) {
        Debug::LogError("Cannot show window! Argument is null");
        return;
    }
    if (window->isFullScreen) {
        Enqueue([this, window] { ShowFullScreen(window); });
    } else {
        Enqueue([this, window] { ShowSingle(window); });
    }
    ProcessActionQueue();
}

void WindowsManager::Hide(Window* window) {
    if (!window) return;
    if (!window->isFullScreen) {
        Enqueue([this, window] { HidePopUp(window); });
        return;
    }
    if (TopmostFullScreenWindow() != window || !window->IsShown()) return;
    // An action queued before this one may have put another full-screen window on top.
    Enqueue([this, window] {
        if (TopmostFullScreenWindow() == window) HideTopFullScreen();
    });
    ProcessActionQueue();
}

void WindowsManager::OnBackClick(Window* window) {
    if (window->isFullScreen) {
        HideTopFullScreenWindow();
        return;
    }
    Enqueue([this, window] { HidePopUp(window); });
    ProcessActionQueue();
}

void WindowsManager::HideTopFullScreenWindow() {
    Enqueue([this] { HideTopFullScreen(); });
    ProcessActionQueue();
}

void WindowsManager::HideAll() {
    Enqueue([this] { HideAllShown(); });
    ProcessActionQueue();
}

void WindowsManager::SetStack(std::function<std::vector<IWindow*>()> windows) {
    Enqueue([this, windows = std::move(windows)] { ReplaceStack(windows); });
    ProcessActionQueue();
}

void WindowsManager::SetTopBarShown(bool visible) {
    if (topBar_) topBar_->SetIsShown(visible);
}

IRootCanvas* WindowsManager::GetRootCanvas(CanvasType type) { return FindCanvas(type); }

RootCanvas* WindowsManager::FindCanvas(CanvasType type) {
    for (const auto& canvas : canvases_) {
        if (canvas && canvas->type == type) return canvas.get();
    }
    const std::string typeName = Platform::EnumName(type);
    auto* object = Platform::GameObject::Create(typeName);
    object->AddComponent<Platform::RectTransform>();
    object->AddComponent<Platform::Canvas>();
    object->AddComponent<Platform::CanvasScaler>();
    auto* made = object->AddComponent<RootCanvas>([type](RootCanvas& canvas) { canvas.type = type; });
    // It holds windows, which live for the whole run.
    Platform::Object::DontDestroyOnLoad(object);
    canvases_.emplace_back(made);
    Debug::LogWarning(Platform::Format("Canvas root of type {0} not found. Creating default one", typeName));
    return made;
}

Window* WindowsManager::TopmostFullScreenWindow() const {
    for (auto it = windowStack_.rbegin(); it != windowStack_.rend(); ++it) {
        if ((*it)->isFullScreen) return *it;
    }
    return nullptr;
}

bool WindowsManager::OwnsWindow(const Window* window) const {
    if (!window) return false;
    const auto it = windowsByClass_.find(std::type_index(typeid(*window)));
    return it != windowsByClass_.end() && it->second == window;
}

void WindowsManager::ProcessActionQueue() {
    if (showRunning_ || hideRunning_ || actionQueue_.empty()) return;
    const std::function<void()> action = std::move(actionQueue_.front());
    actionQueue_.pop_front();
    action();
}

void WindowsManager::ShowSingle(Window* window) {
    if (window->IsShown()) return;
    windowStack_.push_back(window);
    windowShowBuffer_.assign(1, window);
    StartShowAnimation(windowShowBuffer_);
}

void WindowsManager::ShowFullScreen(Window* window) {
    if (window->IsShown()) return;
    windowBuffer_.clear();
    while (!windowStack_.empty() && !windowStack_.back()->isFullScreen) {
        windowBuffer_.push_back(windowStack_.back());
        windowStack_.pop_back();
    }
    if (!windowStack_.empty()) windowBuffer_.push_back(windowStack_.back());
    StartHideAnimation(windowBuffer_);
    ShowSingle(window);
}

void WindowsManager::HideTopFullScreen() {
    windowBuffer_.clear();
    while (!windowStack_.empty() && !windowStack_.back()->isFullScreen) {
        windowBuffer_.push_back(windowStack_.back());
        windowStack_.pop_back();
    }
    if (!windowStack_.empty()) {
        windowBuffer_.push_back(windowStack_.back());
        windowStack_.pop_back();
    }
    StartHideAnimation(windowBuffer_);
    if (windowStack_.empty()) return;
    // The group below: the pop-ups above the next full-screen window and that window, which stay on the stack.
    auto first = windowStack_.end();
    while (first != windowStack_.begin() && !(*(first - 1))->isFullScreen) --first;
    if (first != windowStack_.begin()) --first;
    windowShowBuffer_.assign(first, windowStack_.end());
    StartShowAnimation(windowShowBuffer_);
}

void WindowsManager::HidePopUp(Window* window) {
    if (!window->IsShown()) return;
    windowBuffer_.assign(1, window);
    StartHideAnimation(windowBuffer_);
    if (const auto it = std::find(windowStack_.rbegin(), windowStack_.rend(), window); it != windowStack_.rend()) {
        windowStack_.erase(std::next(it).base());
    }
}

void WindowsManager::HideSingle(Window* window) {
    windowBuffer_.assign(1, window);
    StartHideAnimation(windowBuffer_);
}

void WindowsManager::HideAllShown() {
    windowBuffer_.clear();
    for (Window* window : windowInstances_) {
        if (window->IsShown()) windowBuffer_.push_back(window);
    }
    windowStack_.clear();
    StartHideAnimation(windowBuffer_);
}

void WindowsManager::ReplaceStack(const std::function<std::vector<IWindow*>()>& windows) {
    windowStack_.clear();
    for (IWindow* item : windows()) {
        auto* window = dynamic_cast<Window*>(item);
        if (!window) {
            Debug::LogError("Cannot put window on the stack! Argument is null");
        } else if (!OwnsWindow(window)) {
            Debug::LogError("Cannot put window <b>" + window->name() +
                            "</b> on the stack! It was not made by this windows manager");
        } else {
            windowStack_.push_back(window);
        }
    }
    ShowCurrentStack();
}

void WindowsManager::ShowCurrentStack() {
    if (windowStack_.empty()) return;
    auto first = windowStack_.end();
    while (first != windowStack_.begin() && !(*(first - 1))->isFullScreen) --first;
    if (first != windowStack_.begin()) --first;
    windowShowBuffer_.assign(first, windowStack_.end());
    StartShowAnimation(windowShowBuffer_);
}

void WindowsManager::StartAnimation(const std::vector<Window*>& batch, bool show) {
    if (batch.empty()) return;
    RootCanvas* canvas = FindCanvas(batch.front()->canvasType);
    (show ? animationShowWindowBuffer_ : animationHideWindowBuffer_).assign(batch.begin(), batch.end());
    (show ? showRunning_ : hideRunning_) = true;
    StartCoroutine(AnimationRoutine(canvas, show));
}

Platform::Routine WindowsManager::AnimationRoutine(Platform::ObjectPtr<RootCanvas> canvas, bool show) {
    const std::vector<Window*>& batch = show ? animationShowWindowBuffer_ : animationHideWindowBuffer_;
    RootCanvas::Container& container = show ? canvas->ShowContainer() : canvas->HideContainer();
    Platform::RectTransform* box = container.rectTransform;
    box->SetLocalScale(Vector3::one());
    box->SetAsLastSibling();
    // One window scales about itself, several about the window area's pivot.
    if (batch.size() == 1) {
        box->SetPosition(batch.front()->transform()->position());
    } else {
        box->SetLocalPosition(Vector3::zero());
    }
    TopBarChange bar = TopBarChange::None;
    for (Window* window : batch) {
        if (show) {
            window->SetShown();
            Guarded([window] { window->OnStartShowing(); });
            if (bar == TopBarChange::None && topBar_ && window->isFullScreen) bar = ApplyTopBarRule(*window, *canvas);
        } else {
            Guarded([window] { window->OnStartHiding(); });
        }
        window->transform()->SetParent(box, true);
        window->transform()->SetLocalScale(Vector3::one());
    }

    float t = 0;
    while (animationDuration > 0 && t <= 1) {
        const float u = show ? t : 1 - t;
        const float scale = animationScaleCurve.Evaluate(u);
        box->SetLocalScale({scale, scale, scale});
        container.canvasGroup->SetAlpha(animationAlphaCurve.Evaluate(u));
        t += Platform::Time::unscaledDeltaTime() / animationDuration;
        co_await Platform::NextFrame{};
    }

    Platform::RectTransform* area = canvas->RectTransform();
    for (std::size_t i = 0; i < batch.size(); ++i) {
        Window* window = batch[i];
        window->transform()->SetParent(area, true);
        if (show) {
            window->transform()->SetAsLastSibling();
            window->transform()->SetLocalScale(Vector3::one());
            Guarded([window] { window->OnShown(); });
            if (i == 0 && bar == TopBarChange::BroughtIn) ResetTopBarPos();
            if (i == 0 && bar == TopBarChange::TakenOut) {
                SetTopBarShown(false);
                ResetTopBarPos();
            }
        } else {
            Guarded([window] { window->SetHidden(); });
            Guarded([window] { window->OnHidden(); });
            // A full-screen window covered by another stays on the stack and is shown again when that one closes.
            if (std::find(windowStack_.begin(), windowStack_.end(), window) == windowStack_.end()) {
                Guarded([window] { window->OnHideFinished(); });
            }
        }
    }
    (show ? showRunning_ : hideRunning_) = false;
}

WindowsManager::TopBarChange WindowsManager::ApplyTopBarRule(const Window& window, RootCanvas& canvas) {
    Platform::RectTransform* bar = topBar_->RectTransform();
    if (window.showTopBar && !topBar_->IsShown()) {
        topBar_->SetIsShown(true);
        if (bar) {
            bar->SetParent(canvas.ShowContainer().rectTransform, true);
            bar->SetLocalScale(Vector3::one());
        }
        return TopBarChange::BroughtIn;
    }
    if (!window.showTopBar && topBar_->IsShown()) {
        if (bar) bar->SetParent(canvas.HideContainer().rectTransform, true);
        return TopBarChange::TakenOut;
    }
    return TopBarChange::None;
}

void WindowsManager::ResetTopBarPos() {
    Platform::RectTransform* bar = topBar_ ? topBar_->RectTransform() : nullptr;
    if (!bar) return;
    bar->SetParent(topBarParent_.get(), true);
    bar->SetLocalScale(Vector3::one());
    bar->SetLocalPosition(topBarStartPos_);
}

}  // namespace OrvaneFramework

TOWER_MODULE(OrvaneFramework::WindowsManager, OrvaneFramework::IWindowsManager)
