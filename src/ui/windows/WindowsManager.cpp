/*
 * Makes one instance of each window class at its start and carries out show and hide requests one
 * after another. A request puts a function on actionQueue_, and ProcessActionQueue runs one when
 * no animation is under way. That action updates windowStack_, whose back is the top window, and
 * hands a batch to StartAnimation. The coroutine then moves the batch into a container, plays the
 * curves, calls the hooks and returns the windows to the window area. One action may start both a
 * hide and a show, so each direction has its own flag, buffer and container.
 */
#include "ui/windows/WindowsManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>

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
            // Kept before the bar is first moved: animations hang it under a container, and
            // ResetTopBarPos brings it back to this parent and position.
            topBarStartPos_ = bar->localPosition();
            topBarParent_ = bar->parent();
        }
        topBar_->SetIsShown(false);
    }

    std::vector<Window*> templates;
    if (IResourcesManager* resources = app()->ResourcesManager()) resources->LoadAll(windowsResourcesFolder, templates);
    allWindows_.assign(templates.begin(), templates.end());
    for (const WindowPtr& original : allWindows_) {
        if (!original) continue;
        const Window& made = *original;
        // typeid of the reference gives the most derived class. Of two templates of the same
        // class, the first one loaded wins.
        const std::type_index windowClass(typeid(made));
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
            // Runs before the window is registered. When OnInit throws, the copy stays inactive
            // and FindWindow reports its class as not found, unless a later template of the same
            // class takes the place.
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
        // With zero offsets a full-screen window covers exactly its anchor rectangle. A pop-up
        // gets the template's position and size again after the change of parent.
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
        for (const WindowPtr& window : std::vector(manager->windowInstances_)) {
            if (window) Guarded([&window] { window->OnAppInitialized(); });
        }
    });
    return Promise<>::Resolved();
}

void WindowsManager::Update() {
    if (Platform::Input::GetKeyDown(Platform::KeyCode::Escape)) OnBackKey();
    ProcessActionQueue();
}

void WindowsManager::OnBackKey() {
    ForgetDestroyed();
    if (windowStack_.empty()) return;
    WindowPtr top = windowStack_.back();
    if (!top->CanBeClosed()) return;
    if (top->isFullScreen) {
        HideTopFullScreenWindow();
    } else {
        // Taken off the stack now and not in the action, so that a second key press during an
        // animation reaches the window below.
        windowStack_.pop_back();
        Enqueue([this, top = std::move(top)] {
            if (top) HideSingle(top);
        });
    }
}

Window* WindowsManager::FindWindow(std::type_index windowClass) {
    if (const auto it = windowsByClass_.find(windowClass); it != windowsByClass_.end() && it->second) {
        return it->second.get();
    }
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

IWindow* WindowsManager::GetTopWindow() {
    ForgetDestroyed();
    return windowStack_.empty() ? nullptr : windowStack_.back().get();
}

IWindow* WindowsManager::GetBottomWindow() {
    ForgetDestroyed();
    return windowStack_.empty() ? nullptr : windowStack_.front().get();
}

std::vector<IWindow*> WindowsManager::GetWindowStack() {
    ForgetDestroyed();
    std::vector<IWindow*> windows;
    // Top window first, the reverse of what SetStack takes: there the last window of the list ends
    // on top, so a list from here must be turned round before it is given back.
    for (auto it = windowStack_.rbegin(); it != windowStack_.rend(); ++it) windows.push_back(it->get());
    return windows;
}

void WindowsManager::Show(Window* window) {
    if (!window) {
        Debug::LogError("Cannot show window! Argument is null");
        return;
    }
    // Whether the window is already shown is checked in the action, since actions queued earlier
    // can change that. A window destroyed while it waits makes the action do nothing.
    if (window->isFullScreen) {
        Enqueue([this, window = WindowPtr(window)] {
            if (window) ShowFullScreen(window);
        });
    } else {
        Enqueue([this, window = WindowPtr(window)] {
            if (window) ShowSingle(window);
        });
    }
    ProcessActionQueue();
}

void WindowsManager::Hide(Window* window) {
    if (!window) return;
    // A pop-up's hide is only queued and starts with a later run of the queue, such as the one in
    // Update; a full-screen window's hide tries to start at once.
    if (!window->isFullScreen) {
        Enqueue([this, window = WindowPtr(window)] {
            if (window) HidePopUp(window);
        });
        return;
    }
    if (TopmostFullScreenWindow() != window || !window->IsShown()) return;
    // An action queued before this one may have put another full-screen window on top.
    Enqueue([this, window = WindowPtr(window)] {
        if (window && TopmostFullScreenWindow() == window.get()) HideTopFullScreen();
    });
    ProcessActionQueue();
}

void WindowsManager::OnBackClick(Window* window) {
    // Closes the topmost full-screen window with the pop-ups above it, without checking that this
    // is the window whose button was clicked.
    if (window->isFullScreen) {
        HideTopFullScreenWindow();
        return;
    }
    Enqueue([this, window = WindowPtr(window)] {
        if (window) HidePopUp(window);
    });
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
    // Under the manager, like the canvases of its template: its windows must not outlive it.
    auto* object = Platform::GameObject::Create(typeName, transform());
    object->AddComponent<Platform::RectTransform>();
    object->AddComponent<Platform::Canvas>();
    object->AddComponent<Platform::CanvasScaler>();
    auto* made = object->AddComponent<RootCanvas>([type](RootCanvas& canvas) { canvas.type = type; });
    canvases_.emplace_back(made);
    Debug::LogWarning(Platform::Format("Canvas root of type {0} not found. Creating default one", typeName));
    return made;
}

Window* WindowsManager::TopmostFullScreenWindow() const {
    for (auto it = windowStack_.rbegin(); it != windowStack_.rend(); ++it) {
        if (*it && (*it)->isFullScreen) return it->get();
    }
    return nullptr;
}

bool WindowsManager::OwnsWindow(const Window* window) const {
    if (!window) return false;
    const auto it = windowsByClass_.find(std::type_index(typeid(*window)));
    return it != windowsByClass_.end() && it->second == window;
}

void WindowsManager::ForgetDestroyed() {
    std::erase_if(windowStack_, [](const WindowPtr& window) { return !window; });
}

void WindowsManager::ProcessActionQueue() {
    // At most one action per call, and none while an animation runs. Hooks at the end of an
    // animation still find its flag up, so a show asked for in OnShown waits for a later call.
    if (showRunning_ || hideRunning_ || actionQueue_.empty()) return;
    // Moved out and popped before it runs, since an action can lead to new requests that change
    // the queue.
    const std::function<void()> action = std::move(actionQueue_.front());
    actionQueue_.pop_front();
    // Lets the actions use the stack's entries without a null check.
    ForgetDestroyed();
    action();
}

void WindowsManager::ShowSingle(const WindowPtr& window) {
    // A window already shown gets no second stack entry and no animation; only its current result
    // promise is taken over.
    if (window->IsShown()) {
        window->TakeResultForShow();
        return;
    }
    // A covered window gets a second entry: with A, B on the stack, both full-screen, showing A
    // gives A, B, A.
    windowStack_.push_back(window);
    windowShowBuffer_.assign(1, window);
    StartShowAnimation(windowShowBuffer_);
}

void WindowsManager::ShowFullScreen(const WindowPtr& window) {
    if (window->IsShown()) {
        window->TakeResultForShow();
        return;
    }
    windowBuffer_.clear();
    // With A, p, q on the stack (A full-screen, p and q pop-ups), showing B hides q, p and A
    // together. The pop-ups leave the stack, A stays for its return, and the stack becomes A, B.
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
    // The loop stops just after the nearest full-screen window, and this step takes that window
    // in. With A, p left on the stack, first goes from 2 to 1, stops because A is full-screen, and
    // becomes 0 here: A and p are shown. With pop-ups only, it is already at the start.
    if (first != windowStack_.begin()) --first;
    windowShowBuffer_.assign(first, windowStack_.end());
    StartShowAnimation(windowShowBuffer_);
}

void WindowsManager::HidePopUp(const WindowPtr& window) {
    if (!window->IsShown()) return;
    windowBuffer_.assign(1, window);
    StartHideAnimation(windowBuffer_);
    // Searches from the top, so of several entries only the uppermost goes. next(it).base() is the
    // forward iterator to the element that it refers to; it.base() would point one past it.
    if (const auto it = std::find(windowStack_.rbegin(), windowStack_.rend(), window); it != windowStack_.rend()) {
        windowStack_.erase(std::next(it).base());
    }
}

void WindowsManager::HideSingle(const WindowPtr& window) {
    windowBuffer_.assign(1, window);
    StartHideAnimation(windowBuffer_);
}

void WindowsManager::HideAllShown() {
    windowBuffer_.clear();
    for (const WindowPtr& window : windowInstances_) {
        if (window && window->IsShown()) windowBuffer_.push_back(window);
    }
    // Emptied before the animation starts, because at its end OnHideFinished is called only for
    // windows that are off the stack.
    windowStack_.clear();
    StartHideAnimation(windowBuffer_);
}

void WindowsManager::ReplaceStack(const std::function<std::vector<IWindow*>()>& windows) {
    // Cleared before the list is asked for, so a list function that reads GetWindowStack gets an
    // empty one. The list is made when the action runs, not when SetStack is called.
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
    // Takes in the full-screen window, as in HideTopFullScreen. For A, p, B, q with A and B
    // full-screen, first becomes 2: B and q are shown, A and p wait below.
    if (first != windowStack_.begin()) --first;
    windowShowBuffer_.assign(first, windowStack_.end());
    StartShowAnimation(windowShowBuffer_);
}

void WindowsManager::StartAnimation(const std::vector<WindowPtr>& batch, bool show) {
    // The routine reads this buffer until it ends. ShowFullScreen and HideTopFullScreen can start
    // both directions in one action, so they must not share one.
    std::vector<WindowPtr>& copy = show ? animationShowWindowBuffer_ : animationHideWindowBuffer_;
    copy.clear();
    std::copy_if(batch.begin(), batch.end(), std::back_inserter(copy), [](const WindowPtr& window) { return window; });
    // An empty batch must leave the flag down, since the routine that clears it is not started.
    if (copy.empty()) return;
    RootCanvas* canvas = FindCanvas(copy.front()->canvasType);
    (show ? showRunning_ : hideRunning_) = true;
    StartCoroutine(AnimationRoutine(canvas, show));
}

Platform::Routine WindowsManager::AnimationRoutine(Platform::ObjectPtr<RootCanvas> canvas, bool show) {
    const std::vector<WindowPtr>& batch = show ? animationShowWindowBuffer_ : animationHideWindowBuffer_;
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
    for (const WindowPtr& window : batch) {
        if (!window) continue;
        if (show) {
            // Must come before the move into the container: SetShown writes a local position that
            // is meant relative to the window area.
            window->SetShown();
            Guarded([window] { window->OnStartShowing(); });
            if (bar == TopBarChange::None && topBar_ && window->isFullScreen) bar = ApplyTopBarRule(*window, *canvas);
        } else {
            Guarded([window] { window->OnStartHiding(); });
        }
        window->transform()->SetParent(box, true);
        window->transform()->SetLocalScale(Vector3::one());
    }
    if (show && bar == TopBarChange::None && batch.front()) RaiseTopBar(*batch.front(), *box);

    // An endless duration would hold the queue for good: it ends at once, like no duration.
    const float duration = std::isfinite(animationDuration) ? animationDuration : 0;
    float t = 0;
    // One step per frame. A show plays the curves from 0 to 1, a hide plays them backwards. With a
    // duration of 0.5 and frames of 0.125 seconds, t runs 0, 0.25, 0.5, 0.75, 1. With frames of
    // 0.2 it runs 0, 0.4, 0.8 and the next value, 1.2, ends the loop before the curve's end; shown
    // windows therefore get scale 1 again below.
    while (duration > 0 && t <= 1) {
        const float u = show ? t : 1 - t;
        const float scale = animationScaleCurve.Evaluate(u);
        box->SetLocalScale({scale, scale, scale});
        container.canvasGroup->SetAlpha(animationAlphaCurve.Evaluate(u));
        t += Platform::Time::unscaledDeltaTime() / duration;
        co_await Platform::NextFrame{};
    }

    Platform::RectTransform* area = canvas->RectTransform();
    for (std::size_t i = 0; i < batch.size(); ++i) {
        // A window destroyed during the animation is skipped; the bar still comes back from the container.
        const WindowPtr& window = batch[i];
        if (window) window->transform()->SetParent(area, true);
        if (show) {
            if (window) {
                window->transform()->SetAsLastSibling();
                window->transform()->SetLocalScale(Vector3::one());
                Guarded([&window] { window->OnShown(); });
            }
            // The bar is settled once, with the first window. Later windows of the batch are
            // raised after it, so its pop-ups end above the bar.
            if (i != 0) continue;
            if (bar == TopBarChange::BroughtIn) ResetTopBarPos();
            if (bar == TopBarChange::TakenOut) {
                // Switched off only now, so that the bar stays visible while it moves out in the
                // hide container.
                SetTopBarShown(false);
                ResetTopBarPos();
            }
            if (window) RaiseTopBar(*window, *window->transform());
        } else if (window) {
            // Guarded one by one, so that a failure in one step does not hold back the next.
            // SetHidden comes first, so OnHidden already sees the window as not shown.
            Guarded([&window] { window->SetHidden(); });
            Guarded([&window] { window->OnHidden(); });
            // A full-screen window covered by another stays on the stack and is shown again when that one closes.
            if (std::find(windowStack_.begin(), windowStack_.end(), window) == windowStack_.end()) {
                Guarded([&window] { window->OnHideFinished(); });
            }
        }
    }
    (show ? showRunning_ : hideRunning_) = false;
}

// Bringing the bar in marks it as shown at once and hangs it in the show container. Taking it out
// only hangs it in the hide container; IsShown stays true until the show animation ends.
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

void WindowsManager::RaiseTopBar(const Window& window, const Platform::Transform& sibling) {
    if (!topBar_ || !window.isFullScreen || !window.showTopBar || !topBar_->IsShown()) return;
    Platform::RectTransform* bar = topBar_->RectTransform();
    // Sibling order counts only under a common parent, so a bar that hangs elsewhere is left where
    // it is.
    if (bar && bar->parent() == sibling.parent()) bar->SetAsLastSibling();
}

void WindowsManager::ResetTopBarPos() {
    Platform::RectTransform* bar = topBar_ ? topBar_->RectTransform() : nullptr;
    if (!bar) return;
    bar->SetParent(topBarParent_.get(), true);
    // The container may still be scaled when the bar leaves it, so scale and position are written
    // again after the change of parent.
    bar->SetLocalScale(Vector3::one());
    bar->SetLocalPosition(topBarStartPos_);
}

}  // namespace OrvaneFramework

TOWER_MODULE(OrvaneFramework::WindowsManager, OrvaneFramework::IWindowsManager)
