#pragma once

#include "platform/base/Event.h"
#include "platform/base/Text.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace OrvaneFramework {

template <class T>
using ValueHanlder = std::function<void(const T& value)>;

template <class T>
using ValueDeltaHadnler = std::function<void(const T& oldValue, const T& newValue)>;

// A watched value, read-only: read Value and subscribe to its changes. Subscribing does not call the handler, so
// a watcher reads Value first. Handlers are added and removed from any thread; each addition is removed by the
// token it returned.
template <class T>
class IStatefulEvent {
public:
    virtual ~IStatefulEvent() = default;

    virtual Platform::EventToken AddOnValueChanged(ValueHanlder<T> handler) = 0;
    virtual bool RemoveOnValueChanged(Platform::EventToken token) = 0;
    virtual Platform::EventToken AddOnValueChangedDelta(ValueDeltaHadnler<T> handler) = 0;
    virtual bool RemoveOnValueChangedDelta(Platform::EventToken token) = 0;
    virtual const T& Value() const = 0;
};

namespace detail {

// The runtime's hash of a value: booleans 1 and 0, integers of up to 32 bits themselves, 64-bit integers their
// halves xor-ed; other types std::hash or their own GetHashCode.
template <class T>
std::uint32_t DefaultHash(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? 1u : 0u;
    } else if constexpr (std::is_enum_v<T>) {
        return DefaultHash(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4) {
        return static_cast<std::uint32_t>(value);
    } else if constexpr (std::is_integral_v<T>) {
        const auto bits = static_cast<std::uint64_t>(value);
        return static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32);
    } else if constexpr (requires { value.GetHashCode(); }) {
        return static_cast<std::uint32_t>(value.GetHashCode());
    } else {
        return static_cast<std::uint32_t>(std::hash<T>{}(value));
    }
}

}  // namespace detail

// The owner's side of a watched value. SetValue notifies every time, with no equality test: the value handlers
// first, then the old-and-new handlers, each list as it stands when it is raised. What a handler throws leaves
// SetValue; the value is already stored.
template <class T>
class StatefulEvent : public IStatefulEvent<T> {
public:
    explicit StatefulEvent(T defaultValue = T{}) : value_(std::move(defaultValue)) {}
    StatefulEvent(const StatefulEvent&) = delete;
    StatefulEvent& operator=(const StatefulEvent&) = delete;

    const T& Value() const override { return value_; }

    void SetValue(T newValue) {
        T oldValue = std::exchange(value_, newValue);
        onValueChanged_(newValue);
        onValueChangedDelta_(oldValue, newValue);
    }

    void SetValueWithoutNotify(T newValue) { value_ = std::move(newValue); }

    Platform::EventToken AddOnValueChanged(ValueHanlder<T> handler) override {
        return onValueChanged_.Add(std::move(handler));
    }
    bool RemoveOnValueChanged(Platform::EventToken token) override { return onValueChanged_.Remove(token); }
    Platform::EventToken AddOnValueChangedDelta(ValueDeltaHadnler<T> handler) override {
        return onValueChangedDelta_.Add(std::move(handler));
    }
    bool RemoveOnValueChangedDelta(Platform::EventToken token) override { return onValueChangedDelta_.Remove(token); }

    // Equal when the other cell has the same T and an equal value.
    template <class U>
    bool Equals(const StatefulEvent<U>& other) const {
        if constexpr (std::is_same_v<T, U>) {
            return value_ == other.Value();
        } else {
            return false;
        }
    }

    std::int32_t GetHashCode() const {
        return static_cast<std::int32_t>(detail::DefaultHash(value_) + static_cast<std::uint32_t>(-1937169414));
    }

    std::string ToString() const {
        if constexpr (std::is_same_v<T, bool>) {
            return std::string(Platform::ToString(value_));
        } else if constexpr (std::is_integral_v<T>) {
            return std::to_string(value_);
        } else if constexpr (std::is_convertible_v<const T&, std::string>) {
            return value_;
        } else {
            return value_.ToString();
        }
    }

private:
    T value_;
    Platform::Event<void(const T&)> onValueChanged_;
    Platform::Event<void(const T&, const T&)> onValueChangedDelta_;
};

}  // namespace OrvaneFramework
