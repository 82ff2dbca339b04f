#pragma once

// The base of every window: a component on the root of a window template. The windows manager makes one instance
// of each window class at its start, keeps it for the whole run and shows and hides it on request (IWindow.h,
// IWindowsManager.h). A window class derives from Window, WindowWithArgs<T> (WindowWithArgs.h), WindowWithResult<R>
// or WindowWithArgsAndResult<T,R> (WindowWithResult.h), overrides the hooks it needs and registers its template
// (WindowTemplate.h):
//
//     class DialogWindow : public Window {
//     public:
//         Platform::ObjectPtr<Platform::Button> okButton;      // set by the template's builder
//     protected:
//         void OnInit() override { okButton->onClick().AddListener(this, &DialogWindow::OnOk); }
//         void OnStartShowing() override { ... }
//     private:
//         void OnOk() { Hide(); }
//     };
//
// Hooks over a window's life, in order: OnInit once at the manager's start (after the base has taken its default
// position, its manager and wired the close button), OnAppInitialized once when every module is ready, then for each
// show OnStartShowing and OnShown, for each hide OnStartHiding and OnHidden. An exception from a hook is logged and
// the show or hide goes on.
//
// The editor data below is set by the template's builder. Hidden, a window's object is inactive; a keepAlive window
// stays active and only has its canvas disabled, so its own per-frame work goes on.

#include <string>

#include "core/services/IRootCanvas.h"
#include "core/services/IWindow.h"
#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

class WindowsManager;

class Window : public Platform::Behaviour, public virtual IWindow {
public:
    using RequiredComponent = Platform::RectTransform;

    // The root canvas it lives under.
    OrvaneFramework::CanvasType canvasType = CanvasType::Window;
    // Full-screen (it hides the group below it) or a pop-up.
    bool isFullScreen = false;
    // A full-screen window's wish for the top bar.
    bool showTopBar = false;
    // Hidden by disabling its canvas instead of deactivating its object.
    bool keepAlive = false;
    // May be empty. A full-screen window's button closes the topmost full-screen window with its pop-ups, a pop-up's
    // closes that pop-up; with one, the back key closes the window when it is on top.
    Platform::ObjectPtr<Platform::Button> closeButton;

    void Show() final;
    void Hide() final;
    bool IsFullScreen() const final { return isFullScreen; }
    bool IsShown() const final { return isShown_; }
    Platform::RectTransform* RectTransform() const final;
    IPromise<> HidePromise() final;

    OrvaneFramework::CanvasType CanvasType() const { return canvasType; }
    bool ShowTopBar() const { return showTopBar; }
    bool KeepAlive() const { return keepAlive; }
    bool CanBeClosed() const { return static_cast<bool>(closeButton); }
    // Its own canvas, added when the object has none.
    Platform::Canvas* GetCanvas();
    // Activates or deactivates the close button's object; the window stays closable by the back key.
    void SetCloseButtonActive(bool active);
    // The short name of the window's class ("PopUpWindow").
    std::string ClassName() const;

protected:
    Window() = default;
    // Copies the editor data; the copy starts hidden, without manager.
    Window(const Window& other);

    // The manager that made it; null before its start and once the manager is gone.
    WindowsManager* Manager() const { return windowsManager_.get(); }

    virtual void OnInit() {}
    virtual void OnAppInitialized() {}
    virtual void OnStartShowing() {}
    virtual void OnShown() {}
    virtual void OnStartHiding() {}
    virtual void OnHidden() {}

private:
    friend class WindowsManager;

    // The manager's start: the default position, the manager, the close button, then OnInit.
    void Init(WindowsManager& manager);
    void SetShown();
    // Resolves and forgets the hide promise.
    void SetHidden();
    // After OnHidden at the end of a hide that leaves it off the stack.
    virtual void OnHideFinished() {}
    // When its show starts, and when a show is asked for while it is shown: that show is the one its result
    // promise of the moment belongs to.
    virtual void TakeResultForShow() {}
    void OnCloseButtonClicked();

    bool isShown_ = false;
    mutable Platform::ObjectPtr<Platform::RectTransform> rectTransform_;
    Platform::ObjectPtr<WindowsManager> windowsManager_;
    Promise<> hidePromise_;
    Platform::Vector3 defaultLocalPosition_;
    Platform::ObjectPtr<Platform::Canvas> canvas_;
};

}  // namespace OrvaneFramework
