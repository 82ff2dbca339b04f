#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Platform {

// Identifies one added handler so that it can be removed again.
class EventToken {
public:
    EventToken() = default;
    explicit operator bool() const noexcept { return id_ != 0; }
    friend bool operator==(EventToken, EventToken) = default;

private:
    template <class>
    friend class Event;
    explicit EventToken(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

template <class Signature>
class Event;

// A multicast delegate. It starts empty and raising it with no handler does nothing. Handlers run in the order
// they were added; raising walks a snapshot, so a handler may add or remove handlers. Adding, removing and raising
// are safe from any thread: the list is replaced whole, and the snapshot is taken under the same lock (the lock is
// never held while a handler runs). An exception from a handler propagates and the later handlers do not run.
template <class... Args>
class Event<void(Args...)> {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // The token is the handler's identity.
    EventToken Add(Handler handler) {
        const auto id = NextId();
        Modify([&](List& list) { list.push_back(Entry{id, {}, std::move(handler)}); });
        return EventToken(id);
    }

    // A bound member is its own identity: the same object and method remove it again.
    template <class T>
    EventToken Add(T* owner, void (T::*method)(Args...)) {
        return AddBound(owner, method, [owner, method](Args... args) { (owner->*method)(args...); });
    }
    template <class T>
    EventToken Add(const T* owner, void (T::*method)(Args...) const) {
        return AddBound(owner, method, [owner, method](Args... args) { (owner->*method)(args...); });
    }
    // A handler of the caller's own that calls the bound member (to guard the call): it has the member's identity.
    template <class T, class M>
    requires std::is_member_function_pointer_v<M> EventToken Add(const T* owner, M method, Handler handler) {
        return AddBound(owner, method, std::move(handler));
    }

    bool Remove(EventToken token) {
        if (!token) return false;
        return RemoveWhere([&](const Entry& e) { return e.id == token.id_; });
    }
    template <class T>
    bool Remove(T* owner, void (T::*method)(Args...)) {
        const auto key = MakeKey(owner, method);
        return RemoveWhere([&](const Entry& e) { return e.key == key; });
    }
    template <class T>
    bool Remove(const T* owner, void (T::*method)(Args...) const) {
        const auto key = MakeKey(owner, method);
        return RemoveWhere([&](const Entry& e) { return e.key == key; });
    }

    EventToken operator+=(Handler handler) { return Add(std::move(handler)); }
    bool operator-=(EventToken token) { return Remove(token); }

    void Invoke(Args... args) const {
        const auto snapshot = Snapshot();
        if (!snapshot) return;
        for (const auto& entry : *snapshot) entry.handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    std::size_t Count() const {
        const auto snapshot = Snapshot();
        return snapshot ? snapshot->size() : 0;
    }
    bool Empty() const { return Count() == 0; }
    void Clear() { Replace(nullptr); }

private:
    struct Key {
        const void* owner = nullptr;
        const std::type_info* type = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        std::uint64_t id;
        Key key;
        Handler handler;
    };
    using List = std::vector<Entry>;

    template <class T, class M>
    static Key MakeKey(const T* owner, M method) {
        static_assert(sizeof(M) <= sizeof(Key::method));
        Key key;
        key.owner = owner;
        key.type = &typeid(M);
        std::memcpy(key.method.data(), &method, sizeof(M));
        return key;
    }

    template <class T, class M>
    EventToken AddBound(const T* owner, M method, Handler handler) {
        const auto id = NextId();
        const auto key = MakeKey(owner, method);
        Modify([&](List& list) { list.push_back(Entry{id, key, std::move(handler)}); });
        return EventToken(id);
    }

    template <class Pred>
    bool RemoveWhere(Pred pred) {
        bool removed = false;
        Modify([&](List& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (pred(*it)) {
                    list.erase(std::next(it).base());
                    removed = true;
                    return;
                }
            }
        });
        return removed;
    }

    std::shared_ptr<const List> Snapshot() const {
        std::lock_guard lock(mutex_);
        return list_;
    }

    template <class F>
    void Modify(F change) {
        std::shared_ptr<const List> old;
        {
            std::lock_guard lock(mutex_);
            auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
            change(*next);
            old = std::exchange(list_, next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next)));
        }
        // The old handlers end here, unlocked: what they captured may itself add or remove handlers.
    }

    void Replace(std::shared_ptr<const List> list) {
        std::shared_ptr<const List> old;
        {
            std::lock_guard lock(mutex_);
            old = std::exchange(list_, std::move(list));
        }
    }

    static std::uint64_t NextId() {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }

    // Null when empty. Only swapped under mutex_; a list once stored is never changed.
    std::shared_ptr<const List> list_;
    mutable std::mutex mutex_;
};

}  // namespace Platform
