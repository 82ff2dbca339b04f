#pragma once

// The windows manager: one instance of every window class, shown and hidden on request through one queue.
//
//     IWindowsManager* windows = app.WindowsManager();
//     windows->Show<DialogWindow>();                                           // IWindow*
//     windows->Show<PopUpWindow, std::string>("#saved");                       // with arguments
//     windows->Show<EnterTextWindow, EnterTextArgs, std::string>(args).Done(...);  // with a result
//     windows->Hide<DialogWindow>();
//     windows->SetStack<MainWindow, ShopWindow>();                             // ShopWindow on top
//
// Every request returns at once; the screen changes when its queued action runs, which is within the call when the
// manager is idle and nothing waits before it, else in a later frame. The queue runs one action at a time and none
// while a show or hide animation runs. A window class is looked up by its exact class, never by a base class; a
// class without an instance writes an error line (and answers null, or an already settled negative result, see
// UnansweredResult). Main thread only.
//
// The generic forms are inline over the virtual operations, which take the window class as a std::type_index.

#include <concepts>
#include <cstddef>
#include <functional>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/app/IModule.h"
#include "core/services/IRootCanvas.h"
#include "core/services/IWindow.h"
#include "platform/base/TypeName.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

class IWindowsManager : public virtual IModule {
public:
    static constexpr std::string_view ModuleGroup = "Core Modules";

    // The instance of the class, then its show.
    template <std::derived_from<IWindow> T>
    IWindow* Show() {
        return Show(std::type_index(typeid(T)));
    }
    // A new result promise, then the show; the result promise.
    template <class T, class R>
    requires std::derived_from<T, IWindowWithResult<R>> IPromise<R> Show() {
        T* window = GetWindow<T>();
        if (!window) return UnansweredResult<R>("There is no window of type " + Platform::TypeName<T>());
        window->CreateNewResultPromise();
        window->Show();
        return window->Result();
    }
    // The arguments stored, then the show.
    template <class T, class A>
    requires std::derived_from<T, IWindowWithArgs<A>> IWindow* Show(A args) {
        T* window = GetWindow<T>();
        if (!window) return nullptr;
        window->SetArgs(std::move(args));
        window->Show();
        return window;
    }
    // A new result promise, the arguments stored, then the show; the result promise.
    template <class T, class A, class R>
    requires std::derived_from<T, IWindowWithArgsAndResult<A, R>> IPromise<R> Show(A args) {
        T* window = GetWindow<T>();
        if (!window) return UnansweredResult<R>("There is no window of type " + Platform::TypeName<T>());
        window->CreateNewResultPromise();
        window->SetArgs(std::move(args));
        window->Show();
        return window->Result();
    }
    template <std::derived_from<IWindow> T>
    IWindow* Hide() {
        return Hide(std::type_index(typeid(T)));
    }
    // The instance of exactly this class, or null with an error line.
    template <std::derived_from<IWindow> T>
    T* GetWindow() {
        return dynamic_cast<T*>(GetWindow(std::type_index(typeid(T))));
    }
    // The instances of the classes when the action runs, W1 at the bottom.
    template <std::derived_from<IWindow>... W>
    requires(sizeof...(W) >= 1 && sizeof...(W) <= 4) void SetStack() {
        SetStack([this] { return std::vector<IWindow*>{GetWindow<W>()...}; });
    }
    // The windows as they are now, W1 at the bottom.
    void SetStack(std::vector<IWindow*> windows) {
        SetStack([windows = std::move(windows)] { return windows; });
    }

    // The keyed forms of Show<T>(), Hide<T>() and GetWindow<T>().
    virtual IWindow* Show(std::type_index windowClass) = 0;
    virtual IWindow* Hide(std::type_index windowClass) = 0;
    virtual IWindow* GetWindow(std::type_index windowClass) = 0;

    // Null when the stack is empty.
    virtual IWindow* GetTopWindow() = 0;
    virtual IWindow* GetBottomWindow() = 0;
    // The stack as it is now, top first.
    virtual std::vector<IWindow*> GetWindowStack() = 0;
    // Queues closing the topmost full-screen window with the pop-ups above it, which shows the group below it.
    virtual void HideTopFullScreenWindow() = 0;
    // Queues hiding every shown window and emptying the stack.
    virtual void HideAll() = 0;
    // Queues replacing the stack by the windows that `windows` gives when the action runs, the first at the bottom;
    // the top full-screen window and the pop-ups above it are then shown.
    virtual void SetStack(std::function<std::vector<IWindow*>()> windows) = 0;
    // A show or a hide animation runs.
    virtual bool IsShowingAnimation() = 0;
    // At once; nothing without a top bar.
    virtual void SetTopBarShown(bool visible) = 0;
    // The root canvas of the type, made when missing.
    virtual IRootCanvas* GetRootCanvas(CanvasType type) = 0;
};

}  // namespace OrvaneFramework
