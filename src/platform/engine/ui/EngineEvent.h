#pragma once

// The engine's event with listeners, as controls raise it (Button::onClick, Slider::onValueChanged...).
//
//     button->onClick().AddListener(this, &Shop::GoToGame);      // removable by the same object and method
//     auto token = button->onClick().AddListener([] { ... });   // removable by its token
//     button->onClick().RemoveListener(this, &Shop::GoToGame);
//
// Listeners run in the order they were added; a listener may add or remove listeners while the event is raised (it
// walks a snapshot). A member of an engine object (a component) is held by a weak handle: once the object is
// destroyed, the listener stays until it is removed but is no longer called. An exception from a listener leaves Invoke
// and the later listeners do not run; the engine logs what reaches it. A copy (an instantiated control) starts without
// listeners: they belong to the code that added them, not to the object.

#include <functional>
#include <type_traits>

#include "platform/base/Event.h"
#include "platform/engine/Object.h"

namespace Platform {

template <class... Args>
class EngineEvent {
    static_assert(sizeof...(Args) <= 1, "An engine event takes no argument or one");

public:
    using Listener = std::function<void(Args...)>;

    EngineEvent() = default;
    EngineEvent(const EngineEvent&) {}
    EngineEvent& operator=(const EngineEvent&) { return *this; }

    EventToken AddListener(Listener listener) { return listeners_.Add(std::move(listener)); }
    template <class T>
    EventToken AddListener(T* owner, void (T::*method)(Args...)) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return listeners_.Add(owner, method, [target = ObjectPtr<T>(owner), method](Args... args) {
                if (T* live = target.get()) (live->*method)(args...);
            });
        } else {
            return listeners_.Add(owner, method);
        }
    }
    bool RemoveListener(EventToken token) { return listeners_.Remove(token); }
    template <class T>
    bool RemoveListener(T* owner, void (T::*method)(Args...)) {
        return listeners_.Remove(owner, method);
    }
    void RemoveAllListeners() { listeners_.Clear(); }

    void Invoke(Args... args) const { listeners_.Invoke(args...); }
    std::size_t listenerCount() const { return listeners_.Count(); }

private:
    Event<void(Args...)> listeners_;
};

}  // namespace Platform
