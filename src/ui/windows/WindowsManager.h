#pragma once

// The windows manager: the module behind IWindowsManager (see there for how callers use it). It lives on its own
// scene object, made from its module link's template (WindowsManagerTemplate.h), which carries the root canvases
// and the top bar.
//
// At its start it makes one instance of every window template in the resource folder windowsResourcesFolder (in
// path order; a second template of a class is ignored with an error line), places each under the window area of
// its root canvas and hides it. From then on:
// - shown windows stand on one stack; showing a full-screen window hides the group below it (the pop-ups above the
//   topmost full-screen window leave the stack, that window stays on it, covered), closing it shows that group
//   again;
// - every request becomes an action in a queue; the oldest runs right after most requests and once per frame, only
//   while no show or hide animation runs, one per run;
// - a show or hide moves its batch of windows into a container of the root canvas of its first window, scales and
//   fades it along animationScaleCurve and animationAlphaCurve over animationDuration seconds of real time (the
//   game's time scale does not slow it) and puts the windows back under the window area;
// - the back key (Escape, 27) closes the top window when it has a close button: a pop-up leaves the stack at the
//   key press, a full-screen window closes with its pop-ups;
// - the top bar follows the wish (showTopBar) of the full-screen window being shown: it grows in with a window
//   that wants it and goes with the hidden windows for one that does not; closing the last full-screen window
//   leaves it as it is; the bar stays above every full-screen window that wants it;
// - a root canvas it has to make itself is a child of its own object, so that it and its windows go with the manager.
// It holds its windows by weak handles: a window destroyed by someone else leaves the stack and is skipped.
// Its messages go straight to the engine log.

#include <deque>
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/app/Module.h"
#include "core/app/ModuleRegistry.h"
#include "core/services/IResourcesManager.h"
#include "core/services/ITopBar.h"
#include "core/services/IWindowsManager.h"
#include "platform/base/AnimationCurve.h"
#include "platform/base/Math.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "ui/windows/RootCanvas.h"
#include "ui/windows/Window.h"

namespace OrvaneFramework {

class WindowsManager final : public BehaviourModule, public virtual IWindowsManager {
public:
    using DependsOnModules = ModuleList<IResourcesManager>;
    static constexpr bool DefaultModule = true;

    // The resource folder of the window templates.
    std::string windowsResourcesFolder = "Windows";
    // Of the animation's progress, 0 to 1 (a hide runs them backwards): the batch's scale and its opacity.
    Platform::AnimationCurve animationScaleCurve;
    Platform::AnimationCurve animationAlphaCurve;
    // May be empty: the object whose ITopBar component is the top bar.
    Platform::ObjectPtr<Platform::GameObject> topBarObject;
    // Seconds of real time; 0 or less, or not finite: shows and hides take effect within their action.
    float animationDuration = 0.5f;

    WindowsManager() = default;
    // Copies the settings; the copy starts afresh.
    WindowsManager(const WindowsManager& other);

    using IWindowsManager::GetWindow;
    using IWindowsManager::Hide;
    using IWindowsManager::SetStack;
    using IWindowsManager::Show;

    IWindow* Show(std::type_index windowClass) override;
    IWindow* Hide(std::type_index windowClass) override;
    IWindow* GetWindow(std::type_index windowClass) override;
    IWindow* GetTopWindow() override;
    IWindow* GetBottomWindow() override;
    std::vector<IWindow*> GetWindowStack() override;
    void HideTopFullScreenWindow() override;
    void HideAll() override;
    void SetStack(std::function<std::vector<IWindow*>()> windows) override;
    bool IsShowingAnimation() override { return showRunning_ || hideRunning_; }
    void SetTopBarShown(bool visible) override;
    IRootCanvas* GetRootCanvas(CanvasType type) override;

    // What Window::Show, Window::Hide and a close button do. A full-screen window is hidden only while it is the
    // topmost full-screen window on the stack and shown, and only if it still is when the queued action runs; a
    // pop-up's hide waits for the next run of the queue, a close button's runs it.
    void Show(Window* window);
    void Hide(Window* window);
    void OnBackClick(Window* window);

protected:
    IPromise<> GetInitPromise() override;
    void Update() override;

private:
    using WindowPtr = Platform::ObjectPtr<Window>;
    enum class TopBarChange { None, BroughtIn, TakenOut };

    Window* FindWindow(std::type_index windowClass);
    RootCanvas* FindCanvas(CanvasType type);
    Window* TopmostFullScreenWindow() const;
    bool OwnsWindow(const Window* window) const;
    // Takes destroyed windows off the stack.
    void ForgetDestroyed();
    void Enqueue(std::function<void()> action) { actionQueue_.push_back(std::move(action)); }
    void ProcessActionQueue();
    void OnBackKey();

    void ShowSingle(const WindowPtr& window);
    void ShowFullScreen(const WindowPtr& window);
    void HideTopFullScreen();
    void HidePopUp(const WindowPtr& window);
    void HideSingle(const WindowPtr& window);
    void HideAllShown();
    void ReplaceStack(const std::function<std::vector<IWindow*>()>& windows);
    void ShowCurrentStack();

    void StartShowAnimation(const std::vector<WindowPtr>& batch) { StartAnimation(batch, true); }
    void StartHideAnimation(const std::vector<WindowPtr>& batch) { StartAnimation(batch, false); }
    void StartAnimation(const std::vector<WindowPtr>& batch, bool show);
    Platform::Routine AnimationRoutine(Platform::ObjectPtr<RootCanvas> canvas, bool show);
    TopBarChange ApplyTopBarRule(const Window& window, RootCanvas& canvas);
    // Moves a shown bar to the end of its parent's children when `window` is a full-screen window that wants it and
    // `sibling` (the window or the container it grows in) has the same parent.
    void RaiseTopBar(const Window& window, const Platform::Transform& sibling);
    void ResetTopBarPos();

    // Bottom first.
    std::vector<WindowPtr> windowStack_;
    std::vector<WindowPtr> allWindows_;
    // In registration order, with an index by class.
    std::vector<WindowPtr> windowInstances_;
    std::unordered_map<std::type_index, WindowPtr> windowsByClass_;
    std::vector<WindowPtr> windowBuffer_;
    std::vector<WindowPtr> windowShowBuffer_;
    std::vector<WindowPtr> animationShowWindowBuffer_;
    std::vector<WindowPtr> animationHideWindowBuffer_;
    // Set before an animation's first step and cleared after its last, so that an animation that ends within its
    // first step leaves the manager idle.
    bool showRunning_ = false;
    bool hideRunning_ = false;
    Platform::ObjectPtr<ITopBar> topBar_;
    std::deque<std::function<void()>> actionQueue_;
    Platform::Vector3 topBarStartPos_;
    Platform::ObjectPtr<Platform::Transform> topBarParent_;
    std::vector<Platform::ObjectPtr<RootCanvas>> canvases_;
};

}  // namespace OrvaneFramework
