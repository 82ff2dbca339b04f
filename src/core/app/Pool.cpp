/*
 * Runs the life of pooled items: made by the factory, parked, taken, returned and at last
 * disposed. owned_ keeps each item alive; poolStack_ and free_ hold the same free items, one for
 * last-in-first-out order and the other for a quick membership test, and activeItems_ lists the
 * taken ones. Items and pool call each other: Take calls the item's TakeFromPool, and the item's
 * ReturnToPool calls the pool's Return.
 */
#include "core/app/Pool.h"

#include "platform/base/Exception.h"
#include "platform/engine/Debug.h"

#include <algorithm>
#include <string>

namespace OrvaneFramework {

namespace {

std::vector<std::unique_ptr<Pool>>& Pools() {
    static std::vector<std::unique_ptr<Pool>> pools;
    return pools;
}

// The pools that DisposeAllPools took out of the registry. They own the items they handed out, which their takers
// still hold and may still return, so they live for the whole run.
std::vector<std::unique_ptr<Pool>>& DisposedPools() {
    static std::vector<std::unique_ptr<Pool>> pools;
    return pools;
}

}  // namespace

namespace detail {
void LogPooledItemReturnedTwice() {
    Platform::Debug::LogError("Pooled item returned twice; the second return is ignored");
}
}  // namespace detail

void BasePooled::TakeFromPool() {
    active_ = true;
    OnTakenFromPool();
}

// Init must have run first, since pool_ starts out null.
void BasePooled::ReturnToPool() {
    active_ = false;
    pool_->Return(this);
    OnReturnedToPool();
}

Pool::Pool(Factory createInstanceHandler) : createInstanceHandler_(std::move(createInstanceHandler)) {}

Pool::~Pool() = default;

Pool& Pool::Create(Factory createInstanceHandler) {
    Pools().push_back(std::make_unique<Pool>(std::move(createInstanceHandler)));
    // The registry stores pointers, so this reference survives its growth and the later move into
    // DisposedPools.
    return *Pools().back();
}

int Pool::PoolsCount() { return static_cast<int>(Pools().size()); }

Pool& Pool::GetPool(int index) {
    // With three pools, 0 to 2 pass; with none, every index throws.
    if (index < 0 || index >= PoolsCount()) {
        throw Platform::ArgumentOutOfRangeException("Index " + std::to_string(index) + " is out of range of " +
                                                    std::to_string(PoolsCount()) + " pools");
    }
    return *Pools()[static_cast<std::size_t>(index)];
}

void Pool::DisposeAllPools() {
    for (auto& pool : Pools()) {
        pool->Dispose();
        DisposedPools().push_back(std::move(pool));
    }
    Pools().clear();
}

void Pool::AddInstanceToPool() {
    owned_.push_back(createInstanceHandler_());
    IPooled* item = owned_.back().get();
    // Init comes before ReturnToPool, because a BasePooled item reaches Return through the pointer
    // set here.
    item->Init(this);
    item->ReturnToPool();
}

IPooled* Pool::Take() {
    if (poolStack_.empty()) AddInstanceToPool();
    IPooled* item = poolStack_.back();
    poolStack_.pop_back();
    free_.erase(item);
    item->TakeFromPool();
    activeItems_.push_back(item);
    return item;
}

void Pool::Return(IPooled* item) {
    // The insertion is also the test: it fails when the item is already free, before the stack or
    // the active list changes.
    if (!free_.insert(item).second) {
        detail::LogPooledItemReturnedTwice();
        return;
    }
    poolStack_.push_back(item);
    // A newly made item was never taken, so finding nothing here is normal.
    if (const auto it = std::find(activeItems_.begin(), activeItems_.end(), item); it != activeItems_.end()) {
        activeItems_.erase(it);
    }
}

void Pool::WarmUp(int capacity) {
    if (capacity < 0) throw Platform::ArgumentOutOfRangeException("capacity must not be negative");
    for (int i = 0; i < capacity; ++i) AddInstanceToPool();
    // With 3 items out, WarmUp(8) makes room for 11.
    activeItems_.reserve(activeItems_.size() + static_cast<std::size_t>(capacity));
}

void Pool::ReturnAll() {
    for (std::size_t i = activeItems_.size(); i > 0; --i) activeItems_[i - 1]->ReturnToPool();
}

void Pool::Dispose() {
    for (IPooled* item : poolStack_) item->Dispose();
    // free_ must still be filled here, as it picks what to destroy: of 5 owned items with 2 handed
    // out, 3 go and 2 stay owned.
    std::erase_if(owned_, [&](const std::unique_ptr<IPooled>& item) { return free_.contains(item.get()); });
    poolStack_.clear();
    free_.clear();
}

}  // namespace OrvaneFramework
