#pragma once

// A window shown with arguments of type T, which it reads when its show animation starts:
//
//     class PopUpWindow : public WindowWithArgs<std::string> {
//     protected:
//         void OnStartShowing(const std::string& key) override { message->SetText(local->GetText(key)); }
//     };
//     windows->Show<PopUpWindow, std::string>("#saved");

#include <utility>

#include "core/services/IWindow.h"
#include "ui/windows/Window.h"

namespace OrvaneFramework {

template <class T>
class WindowWithArgs : public Window, public virtual IWindowWithArgs<T> {
public:
    using ArgumentsType = T;
    using Window::Show;

    // Stores the arguments, then queues the show.
    void Show(T arguments) override {
        arguments_ = std::move(arguments);
        Show();
    }
    // Only stores them.
    void SetArgs(T arguments) override { arguments_ = std::move(arguments); }
    const T& Arguments() const { return arguments_; }

protected:
    WindowWithArgs() = default;
    WindowWithArgs(const WindowWithArgs& other) : Window(other), arguments_(other.arguments_) {}

    // When the show animation starts, with the stored arguments.
    virtual void OnStartShowing(const T& arguments) { (void)arguments; }

private:
    void OnStartShowing() final { OnStartShowing(arguments_); }

    T arguments_{};
};

}  // namespace OrvaneFramework
