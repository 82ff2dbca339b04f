#pragma once

// Object pools: items that are made often and live briefly are handed out (Take), given back (Return), made
// ahead of use (WarmUp) and taken back all at once (ReturnAll).
//
//     class FloatingText : public BasePooled {
//         void OnTakenFromPool() override { ... }
//         void Dispose() override {}
//     };
//     SimplePool<FloatingText> texts([] { return std::make_unique<FloatingText>(); });
//     texts.WarmUp(8);
//     FloatingText* text = texts.Take();
//     ...
//     text->ReturnToPool();   // the item knows its pool
//
// An IPooled item reaches its pool with Init and goes back with its own ReturnToPool, which calls the pool's
// Return; a new item is parked the same way, so every return, that first one included, passes through Return.
// Pool and SimplePool<P> own every item they made (the taker holds a pointer that stays valid while the pool
// lives); BehaviourPool<P> holds scene components, which their objects own. Main thread only, no lock.
//
// An item given back while it is already free would later be handed to two takers at once: such a Return is
// ignored with an error line in the engine log.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/GameObject.h"

namespace OrvaneFramework {

class IPooled;

// The common operations of the pools. Taking is typed, so each pool class offers its own Take<T>.
class IPool {
public:
    virtual ~IPool() = default;
    virtual void Return(IPooled* pooledObject) = 0;
    virtual void WarmUp(int capacity) = 0;
    virtual void ReturnAll() = 0;
};

class IPooled {
public:
    virtual ~IPooled() = default;
    virtual void Init(IPool* pool) = 0;
    virtual void TakeFromPool() = 0;
    virtual void ReturnToPool() = 0;
    virtual int InitialPoolCapacity() const = 0;
    virtual bool Active() const = 0;
    virtual void Dispose() = 0;
};

// The ready-made base of plain pooled items.
class BasePooled : public IPooled {
public:
    void Init(IPool* pool) override { pool_ = pool; }
    // Active, then the hook.
    void TakeFromPool() override;
    // Inactive, back to the pool, then the hook.
    void ReturnToPool() override;
    int InitialPoolCapacity() const override { return 100; }
    bool Active() const override { return active_; }

protected:
    virtual void OnTakenFromPool() {}
    virtual void OnReturnedToPool() {}

private:
    bool active_ = false;
    IPool* pool_ = nullptr;
};

// A view of a list or screen that is pooled and advanced by its owner.
class IView : public IPooled {
public:
    virtual void Process(float deltaTime) = 0;
    virtual Platform::GameObject* GetRoot() = 0;
};

// A pool of any IPooled items, with the registry of pools that the application disposes when it unloads.
class Pool : public IPool {
public:
    using Factory = std::function<std::unique_ptr<IPooled>()>;

    explicit Pool(Factory createInstanceHandler);
    ~Pool() override;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // A new pool kept in the registry of pools.
    static Pool& Create(Factory createInstanceHandler);
    static int PoolsCount();
    // ArgumentOutOfRangeException outside 0 .. PoolsCount() - 1.
    static Pool& GetPool(int index);
    // Disposes every pool of the registry in order, then empties the registry. The items handed out stay valid and
    // can still be returned.
    static void DisposeAllPools();

    // Makes an item, gives it this pool and parks it with its own ReturnToPool.
    void AddInstanceToPool();
    // The top free item (a new one when none is free), taken and listed as handed out.
    IPooled* Take();
    // The taken item as a T; nothing when it is not a T (it stays taken).
    template <class T>
    T* Take() {
        return dynamic_cast<T*>(Take());
    }
    void Return(IPooled* item) override;
    // Makes `capacity` items, and room for `capacity` more handed-out items.
    void WarmUp(int capacity) override;
    // From the last handed-out item to the first, so that each return leaves the rest of the list in place.
    void ReturnAll() override;
    // The handed-out items in order of taking, read afresh at each step, so a handler may return items.
    template <class T>
    void ForEachActiveItem(const std::function<void(T*)>& handler) const {
        for (std::size_t i = 0; i < activeItems_.size(); ++i) handler(dynamic_cast<T*>(activeItems_[i]));
    }
    template <class T>
    std::vector<T*> GetActiveItems() const {
        std::vector<T*> items;
        for (IPooled* item : activeItems_) items.push_back(dynamic_cast<T*>(item));
        return items;
    }
    // Disposes and drops the free items; the handed-out ones are left alone.
    void Dispose();

private:
    Factory createInstanceHandler_;
    std::vector<IPooled*> poolStack_;
    std::unordered_set<IPooled*> free_;
    std::vector<IPooled*> activeItems_;
    std::vector<std::unique_ptr<IPooled>> owned_;
};

namespace detail {
// The error line of a Return that is ignored.
void LogPooledItemReturnedTwice();
}  // namespace detail

// A pool of items of one IPooled type P, with an event on each return.
template <class P>
class SimplePool : public IPool {
public:
    using Factory = std::function<std::unique_ptr<P>()>;

    // Raised by every return, the parking of new items included.
    Platform::Event<void(P*)> OnItemReturnedToPool;

    explicit SimplePool(Factory instanceHadnler) : instanceHadnler_(std::move(instanceHadnler)) {}
    SimplePool(const SimplePool&) = delete;
    SimplePool& operator=(const SimplePool&) = delete;

    void AddInstanceToPool() {
        owned_.push_back(instanceHadnler_());
        P* item = owned_.back().get();
        item->Init(this);
        item->ReturnToPool();
    }
    P* Take() { return Take<P>(); }
    // The top free item, which must be a T.
    template <class T>
    T* Take() {
        if (instances_.empty()) AddInstanceToPool();
        P* item = instances_.back();
        instances_.pop_back();
        free_.erase(item);
        item->TakeFromPool();
        activeObjects_.push_back(item);
        return dynamic_cast<T*>(item);
    }
    void Return(IPooled* item) override {
        P* pooled = dynamic_cast<P*>(item);
        if (!free_.insert(pooled).second) {
            detail::LogPooledItemReturnedTwice();
            return;
        }
        instances_.push_back(pooled);
        std::erase(activeObjects_, item);
        OnItemReturnedToPool.Invoke(pooled);
    }
    void WarmUp(int capacity) override {
        for (int i = 0; i < capacity; ++i) AddInstanceToPool();
    }
    void ReturnAll() override {
        for (std::size_t i = activeObjects_.size(); i > 0; --i) activeObjects_[i - 1]->ReturnToPool();
    }

private:
    std::vector<P*> instances_;
    std::unordered_set<P*> free_;
    Factory instanceHadnler_;
    std::vector<IPooled*> activeObjects_;
    std::vector<std::unique_ptr<P>> owned_;
};

// A pool of scene components of type P: a free component's object is switched off, a taken one's on.
template <class P>
class BehaviourPool : public IPool {
public:
    using Factory = std::function<P*()>;

    explicit BehaviourPool(Factory instanceHadnler) : instanceHadnler_(std::move(instanceHadnler)) {}
    BehaviourPool(const BehaviourPool&) = delete;
    BehaviourPool& operator=(const BehaviourPool&) = delete;

    void AddInstanceToPool() {
        P* item = instanceHadnler_();
        item->gameObject()->SetActive(false);
        instances_.push_back(item);
        free_.insert(item);
    }
    P* Take() {
        if (instances_.empty()) AddInstanceToPool();
        P* item = instances_.back();
        instances_.pop_back();
        free_.erase(item);
        item->gameObject()->SetActive(true);
        activeObjects_.push_back(item);
        return item;
    }
    template <class T>
    T* Take() {
        return dynamic_cast<T*>(Take());
    }
    // Its object stays on.
    void Return(P* item) {
        if (!free_.insert(item).second) {
            detail::LogPooledItemReturnedTwice();
            return;
        }
        instances_.push_back(item);
        std::erase(activeObjects_, item);
    }
    void Return(IPooled* item) override { Return(dynamic_cast<P*>(item)); }
    // Makes `capacity` new components, and room for `capacity` more handed-out ones; the components handed out
    // already stay listed, so that Reset and ReturnAll still reach them.
    void WarmUp(int capacity) override {
        activeObjects_.reserve(activeObjects_.size() + static_cast<std::size_t>(capacity));
        for (int i = 0; i < capacity; ++i) AddInstanceToPool();
    }
    // Switches every handed-out component's object off and frees it, in list order.
    void Reset() {
        for (P* item : activeObjects_) {
            item->gameObject()->SetActive(false);
            instances_.push_back(item);
            free_.insert(item);
        }
        activeObjects_.clear();
    }
    // Through each item's own ReturnToPool when P is IPooled.
    void ReturnAll() override {
        for (std::size_t i = activeObjects_.size(); i > 0; --i) {
            if constexpr (std::is_base_of_v<IPooled, P>) {
                activeObjects_[i - 1]->ReturnToPool();
            } else {
                Return(activeObjects_[i - 1]);
            }
        }
    }

private:
    std::vector<P*> instances_;
    std::unordered_set<P*> free_;
    Factory instanceHadnler_;
    std::vector<P*> activeObjects_;
};

}  // namespace OrvaneFramework
