#pragma once

// The windows as their callers see them; the classes that implement them are in ui/windows (Window.h).
//
// A window with a result settles it once. A result window that closes without an answer, and a result asked of a
// window class that has no instance, answer negatively (UnansweredResult): false for a bool result, so that such
// a result never rejects, and a rejection with an OperationCanceledException for any other type.

#include <string>
#include <type_traits>

#include "platform/base/Exception.h"
#include "promises/Promise.h"

namespace Platform {
class RectTransform;
}

namespace OrvaneFramework {

class IWindow {
public:
    virtual ~IWindow() = default;

    // Queue the window's show or hide with the manager that made it.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsFullScreen() const = 0;
    // From the start of its show animation to the end of its hide animation.
    virtual bool IsShown() const = 0;
    virtual Platform::RectTransform* RectTransform() const = 0;
    // Resolves when the window next finishes hiding; the next read after that makes a new one.
    virtual IPromise<> HidePromise() = 0;
};

template <class A>
class IWindowWithArgs : public virtual IWindow {
public:
    using IWindow::Show;
    // Stores the arguments, then queues the show.
    virtual void Show(A args) = 0;
    // Only stores them; the window reads them when its show animation starts.
    virtual void SetArgs(A args) = 0;
};

template <class R>
class IWindowWithResult : public virtual IWindow {
public:
    // The current result promise; empty before the first CreateNewResultPromise.
    virtual IPromise<R> Result() const = 0;
    // Replaces the result promise by a new pending one; the previous one is dropped unsettled (unless the window is
    // hiding the show it belongs to: that hide still answers it).
    virtual void CreateNewResultPromise() = 0;
};

template <class A, class R>
class IWindowWithArgsAndResult : public virtual IWindowWithArgs<A>, public virtual IWindowWithResult<R> {
public:
    using IWindowWithArgs<A>::Show;
};

namespace detail {

template <class R>
void SettleUnanswered(const Promise<R>& promise, std::string reason) {
    if constexpr (std::is_same_v<R, bool>) {
        promise.Resolve(false);
    } else {
        promise.Reject(Platform::MakeError<Platform::OperationCanceledException>(std::move(reason)));
    }
}

}  // namespace detail

// An already settled negative answer.
template <class R>
IPromise<R> UnansweredResult(std::string reason) {
    if constexpr (std::is_same_v<R, bool>) {
        return Promise<bool>::Resolved(false);
    } else {
        return Promise<R>::Rejected(Platform::MakeError<Platform::OperationCanceledException>(std::move(reason)));
    }
}

}  // namespace OrvaneFramework
