#pragma once

// Windows that give their caller a result through a promise. The result forms of IWindowsManager::Show make a new
// result promise before the show; the window settles it once with Resolve or Reject (later calls are ignored):
//
//     class ConsentWindow : public WindowWithResult<bool> {
//         void OnAccept() { Resolve(true); Hide(); }
//     };
//     windows->Show<ConsentWindow, bool>().Done([](bool accepted) { ... });
//
// A result window that finishes a hide with the result of that show still pending (closed by its close button, the
// back key or HideAll) settles it with the negative answer: false for a bool result, else a rejection with an
// OperationCanceledException. The result of a show is the promise current when the show starts, or when a show is
// asked for while the window is shown; so a result asked for while the window is hiding belongs to the show that
// follows, and the hide answers the one it replaced. A full-screen result window covered by another keeps its result
// pending. A result promise replaced while its show goes on is dropped unsettled.

#include <exception>
#include <string>
#include <utility>

#include "core/services/IWindow.h"
#include "platform/engine/Debug.h"
#include "promises/Promise.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowWithArgs.h"

namespace OrvaneFramework {

namespace detail {

// The result promise of a result window. A copy (of a template) starts without one.
template <class R>
class WindowResult {
public:
    WindowResult() = default;
    WindowResult(const WindowResult&) {}
    WindowResult& operator=(const WindowResult&) = delete;

    IPromise<R> Get() const { return promise_; }
    bool Resolved() const { return resolved_; }
    void CreateNew() {
        resolved_ = false;
        promise_ = Promise<R>::Create();
    }
    void Resolve(R result, const Window& window) {
        if (!Answerable(window, "resolve")) return;
        resolved_ = true;
        promise_.Resolve(std::move(result));
    }
    void Reject(std::exception_ptr exception, const Window& window) {
        if (!Answerable(window, "reject")) return;
        resolved_ = true;
        promise_.Reject(std::move(exception));
    }
    void TakeForShow() { shown_ = promise_; }
    void SettleUnanswered(const Window& window) {
        const Promise<R> shown = std::exchange(shown_, {});
        if (!shown || shown.CurrentState() != PromiseState::Pending) return;
        if (promise_ && promise_.Id() == shown.Id()) resolved_ = true;
        detail::SettleUnanswered(shown, window.ClassName() + " was closed without a result");
    }

private:
    bool Answerable(const Window& window, const char* verb) const {
        if (resolved_) return false;
        if (!promise_) {
            Platform::Debug::LogWarning(std::string("Cannot ") + verb + " window <b>" + window.name() +
                                        "</b>, it has no result promise");
            return false;
        }
        return true;
    }

    Promise<R> promise_;
    bool resolved_ = false;
    // The result of the show under way.
    Promise<R> shown_;
};

}  // namespace detail

template <class R>
class WindowWithResult : public Window, public virtual IWindowWithResult<R> {
public:
    using ResultType = R;

    IPromise<R> Result() const override { return result_.Get(); }
    void CreateNewResultPromise() override { result_.CreateNew(); }
    bool Resolved() const { return result_.Resolved(); }
    // On the calling thread; nothing once settled, and nothing but a warning before the first result promise.
    void Resolve(R result) { result_.Resolve(std::move(result), *this); }
    void Reject(std::exception_ptr exception) { result_.Reject(std::move(exception), *this); }

protected:
    WindowWithResult() = default;
    WindowWithResult(const WindowWithResult& other) : Window(other) {}

private:
    void OnHideFinished() override { result_.SettleUnanswered(*this); }
    void TakeResultForShow() override { result_.TakeForShow(); }

    detail::WindowResult<R> result_;
};

template <class T, class R>
class WindowWithArgsAndResult : public WindowWithArgs<T>, public virtual IWindowWithArgsAndResult<T, R> {
public:
    using ResultType = R;
    using WindowWithArgs<T>::Show;

    IPromise<R> Result() const override { return result_.Get(); }
    void CreateNewResultPromise() override { result_.CreateNew(); }
    bool Resolved() const { return result_.Resolved(); }
    void Resolve(R result) { result_.Resolve(std::move(result), *this); }
    void Reject(std::exception_ptr exception) { result_.Reject(std::move(exception), *this); }

protected:
    WindowWithArgsAndResult() = default;
    WindowWithArgsAndResult(const WindowWithArgsAndResult& other) : WindowWithArgs<T>(other) {}

private:
    void OnHideFinished() override { result_.SettleUnanswered(*this); }
    void TakeResultForShow() override { result_.TakeForShow(); }

    detail::WindowResult<R> result_;
};

}  // namespace OrvaneFramework
