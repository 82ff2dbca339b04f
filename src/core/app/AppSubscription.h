#pragma once

// A handler added to an event or a watched value of an object of the application (a module, the boot object),
// removed again when its holder lets it go: a scene component that holds one as a member leaves the module when it is
// destroyed. The handler is left where it is when its owner is gone by then: when the application it was added in
// has ended, or when the owner is a scene component that has been destroyed (a behaviour module, the boot object,
// which the engine may tear down in any order with the holder).
//
//     subscription_ = AppSubscription(*tracker, tracker->OnQuestUpdated(), [this](const QuestData& quest) { ... });
//     subscription_ = AppSubscription(*time, time->Now(), [this](const std::int64_t& now) { ... });
//     subscription_.Reset();                          // or let it go out of scope
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <utility>

#include "core/app/App.h"
#include "platform/base/Event.h"
#include "platform/engine/Object.h"
#include "promises/StatefulEvent.h"

namespace OrvaneFramework {

class AppSubscription {
public:
    AppSubscription() = default;
    template <class Owner, class... Args>
    AppSubscription(Owner& owner, Platform::Event<void(Args...)>& event, std::function<void(Args...)> handler)
        : run_(App<>::Run()), owner_(dynamic_cast<Platform::Object*>(&owner)), ownerIsObject_(owner_) {
        const Platform::EventToken token = event.Add(std::move(handler));
        remove_ = [&event, token] { event.Remove(token); };
    }
    template <class Owner, class T>
    AppSubscription(Owner& owner, IStatefulEvent<T>& value, ValueHanlder<T> handler)
        : run_(App<>::Run()), owner_(dynamic_cast<Platform::Object*>(&owner)), ownerIsObject_(owner_) {
        const Platform::EventToken token = value.AddOnValueChanged(std::move(handler));
        remove_ = [&value, token] { value.RemoveOnValueChanged(token); };
    }
    AppSubscription(AppSubscription&& other) noexcept { *this = std::move(other); }
    AppSubscription& operator=(AppSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            remove_ = std::exchange(other.remove_, nullptr);
            run_ = other.run_;
            owner_ = std::move(other.owner_);
            ownerIsObject_ = other.ownerIsObject_;
        }
        return *this;
    }
    AppSubscription(const AppSubscription&) = delete;
    AppSubscription& operator=(const AppSubscription&) = delete;
    ~AppSubscription() { Reset(); }

    // Removes the handler, unless its owner is gone.
    void Reset() {
        auto remove = std::exchange(remove_, nullptr);
        if (remove && run_ == App<>::Run() && (!ownerIsObject_ || owner_)) remove();
    }
    explicit operator bool() const noexcept { return static_cast<bool>(remove_); }

private:
    std::function<void()> remove_;
    std::uint64_t run_ = 0;
    Platform::ObjectPtr<Platform::Object> owner_;
    bool ownerIsObject_ = false;
};

}  // namespace OrvaneFramework
