#pragma once

// A handler added to an event or a watched value of a module, removed again when its holder lets it go (a scene
// component that holds one as a member leaves the module when it is destroyed). A module lives as long as the
// application it belongs to: once that application has ended, there is nothing left to remove the handler from.
//
//     subscription_ = AppSubscription(tracker->OnQuestUpdated(), [this](const QuestData& quest) { ... });
//     subscription_ = AppSubscription(serverTime->Now(), [this](const std::int64_t& now) { ... });
//     subscription_.Reset();                          // or let it go out of scope
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <utility>

#include "core/app/App.h"
#include "platform/base/Event.h"
#include "promises/StatefulEvent.h"

namespace OrvaneFramework {

class AppSubscription {
public:
    AppSubscription() = default;
    template <class... Args>
    AppSubscription(Platform::Event<void(Args...)>& event, std::function<void(Args...)> handler)
        : run_(App<>::Run()) {
        const Platform::EventToken token = event.Add(std::move(handler));
        remove_ = [&event, token] { event.Remove(token); };
    }
    template <class T>
    AppSubscription(IStatefulEvent<T>& value, ValueHanlder<T> handler) : run_(App<>::Run()) {
        const Platform::EventToken token = value.AddOnValueChanged(std::move(handler));
        remove_ = [&value, token] { value.RemoveOnValueChanged(token); };
    }
    AppSubscription(AppSubscription&& other) noexcept
        : remove_(std::exchange(other.remove_, nullptr)), run_(other.run_) {}
    AppSubscription& operator=(AppSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            remove_ = std::exchange(other.remove_, nullptr);
            run_ = other.run_;
        }
        return *this;
    }
    AppSubscription(const AppSubscription&) = delete;
    AppSubscription& operator=(const AppSubscription&) = delete;
    ~AppSubscription() { Reset(); }

    // Removes the handler, unless its application has ended since it was added.
    void Reset() {
        auto remove = std::exchange(remove_, nullptr);
        if (remove && run_ == App<>::Run()) remove();
    }
    explicit operator bool() const noexcept { return static_cast<bool>(remove_); }

private:
    std::function<void()> remove_;
    std::uint64_t run_ = 0;
};

}  // namespace OrvaneFramework
