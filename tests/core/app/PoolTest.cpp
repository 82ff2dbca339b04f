/*
 * Exercises pools that make items through a factory, park them as free, hand them out and take
 * them back. Item writes its callbacks to the shared Calls list, and a counter in the fixture
 * numbers the items, so the tests can check both the order of calls and which item came out. The
 * last tests turn to pools of components, where the state to watch is whether the game object is
 * switched on.
 */
#include "core/app/Pool.h"

#include "support/HeadlessEngine.h"

#include "platform/engine/Behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace OrvaneFramework;

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Item : public BasePooled {
public:
    explicit Item(int id) : id(id) {}
    const int id;
    void Init(IPool* pool) override {
        Calls().push_back("init " + std::to_string(id));
        // The base class must still receive the pool, or ReturnToPool would not know where to put
        // the item.
        BasePooled::Init(pool);
    }
    void Dispose() override { Calls().push_back("dispose " + std::to_string(id)); }

protected:
    void OnTakenFromPool() override { Calls().push_back("taken " + std::to_string(id)); }
    void OnReturnedToPool() override { Calls().push_back("returned " + std::to_string(id)); }
};

class PoolTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
    }
    void TearDown() override {
        // Pools made by Pool::Create stay in a registry beyond the test, and their factories point
        // to this fixture, so they must go before it does.
        Pool::DisposeAllPools();
        EngineTest::TearDown();
    }
    Pool::Factory Numbered() {
        // Ids start at 1, and the counter equals the number of items made so far.
        return [this] { return std::make_unique<Item>(++made); };
    }
    int made = 0;
};

TEST_F(PoolTest, TakeFromAnEmptyPoolMakesParksAndHandsOutOneItem) {
    Pool pool(Numbered());
    auto* item = pool.Take<Item>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(item->Active());
    // A new item is parked before it is handed out, so "returned" comes ahead of "taken" even on
    // the first take.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"init 1", "returned 1", "taken 1"}));
    EXPECT_EQ(pool.GetActiveItems<Item>(), std::vector<Item*>{item});
}

TEST_F(PoolTest, ReturnAllFreesEverythingAndTheFirstTakenComesBackFirst) {
    Pool pool(Numbered());
    auto* first = pool.Take<Item>();
    auto* second = pool.Take<Item>();
    pool.ReturnAll();
    EXPECT_FALSE(first->Active());
    EXPECT_FALSE(second->Active());
    EXPECT_TRUE(pool.GetActiveItems<Item>().empty());
    // The item parked last is the next one out, so ReturnAll has to park the taken items from
    // newest to oldest for the first to come back first.
    EXPECT_EQ(pool.Take<Item>(), first);
    EXPECT_EQ(made, 2);
}

TEST_F(PoolTest, DisposeDisposesOnlyTheFreeItems) {
    Pool pool(Numbered());
    pool.WarmUp(2);
    // Warming up parks 1 and then 2, so this takes item 2 and leaves item 1 as the only free one.
    auto* taken = pool.Take<Item>();
    Calls().clear();
    pool.Dispose();
    EXPECT_EQ(Calls(), std::vector<std::string>{"dispose 1"});
    EXPECT_TRUE(taken->Active());
    // The pool still works after Dispose: it accepts the outstanding item and hands it out again.
    taken->ReturnToPool();
    EXPECT_EQ(pool.Take<Item>(), taken);
}

TEST_F(PoolTest, AnItemReturnedTwiceIsHandedOutOnce) {
    Pool pool(Numbered());
    auto* item = pool.Take<Item>();
    item->ReturnToPool();
    item->ReturnToPool();
    EXPECT_EQ(log().Count(Platform::LogType::Error), 1u);
    EXPECT_EQ(pool.Take<Item>(), item);
    // Had the second return parked the item again, this take would give the same item to a second
    // user.
    EXPECT_NE(pool.Take<Item>(), item);
}

TEST_F(PoolTest, TheRegistryDisposesItsPoolsAndEmpties) {
    // The counts below are absolute, so the registry has to be empty at the start.
    Pool::DisposeAllPools();
    EXPECT_EQ(Pool::PoolsCount(), 0);
    Pool& pool = Pool::Create(Numbered());
    pool.WarmUp(2);
    auto* taken = pool.Take<Item>();
    EXPECT_EQ(Pool::PoolsCount(), 1);
    EXPECT_EQ(&Pool::GetPool(0), &pool);
    EXPECT_THROW(Pool::GetPool(1), Platform::ArgumentOutOfRangeException);
    Pool::DisposeAllPools();
    EXPECT_EQ(Pool::PoolsCount(), 0);
    EXPECT_EQ(Calls().back(), "dispose 1");
    // The item still handed out is not disposed, and its taker can still give it back.
    EXPECT_EQ(taken->id, 2);
    taken->ReturnToPool();
    EXPECT_EQ(Calls().back(), "returned 2");
}

TEST_F(PoolTest, ForEachActiveItemReadsTheListAsItChanges) {
    Pool pool(Numbered());
    pool.Take();
    pool.Take();
    pool.Take();
    std::vector<int> seen;
    pool.ForEachActiveItem<Item>([&](Item* item) {
        seen.push_back(item->id);
        if (item->id == 1) item->ReturnToPool();
    });
    // Returning item 1 at index 0 moves 2 and 3 forward; the loop goes on at index 1, which is now
    // item 3, and item 2 is never visited. A callback that returns items must allow for such
    // skips.
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
}

TEST_F(PoolTest, SimplePoolRaisesItsEventOnEveryReturn) {
    SimplePool<Item> pool([this] { return std::make_unique<Item>(++made); });
    int returns = 0;
    pool.OnItemReturnedToPool.Add([&](Item*) { ++returns; });
    pool.WarmUp(3);
    // Warming up parks each new item by way of a return, so the event fires three times before
    // anything has been taken.
    EXPECT_EQ(returns, 3);
    Item* item = pool.Take();
    EXPECT_EQ(item->id, 3);
    pool.ReturnAll();
    // Only the one taken item is returned; the two free ones raise nothing.
    EXPECT_EQ(returns, 4);
    item->ReturnToPool();
    // The item is already free, so this return is ignored and raises no event.
    EXPECT_EQ(returns, 4);
    EXPECT_EQ(item->InitialPoolCapacity(), 100);
}

class Spark : public Platform::Behaviour {};

TEST_F(PoolTest, BehaviourPoolSwitchesObjectsOffWhileTheyWait) {
    BehaviourPool<Spark> pool([] { return Platform::GameObject::Create("Spark")->AddComponent<Spark>(); });
    pool.WarmUp(1);
    Spark* spark = pool.Take();
    EXPECT_TRUE(spark->gameObject()->activeSelf());
    pool.Return(spark);
    // Return only frees the component and leaves its object switched on; it is Reset that switches
    // the object off.
    EXPECT_TRUE(spark->gameObject()->activeSelf());
    EXPECT_EQ(pool.Take(), spark);
    pool.Reset();
    EXPECT_FALSE(spark->gameObject()->activeSelf());
    EXPECT_EQ(pool.Take(), spark);
    // A later warm-up keeps the taken component listed, so Reset still frees it.
    pool.WarmUp(2);
    pool.Reset();
    EXPECT_FALSE(spark->gameObject()->activeSelf());
    EXPECT_EQ(pool.Take(), spark);
}

TEST_F(PoolTest, ABehaviourReturnedTwiceIsHandedOutOnce) {
    BehaviourPool<Spark> pool([] { return Platform::GameObject::Create("Spark")->AddComponent<Spark>(); });
    Spark* spark = pool.Take();
    pool.Return(spark);
    pool.Return(spark);
    EXPECT_EQ(log().Messages(Platform::LogType::Error),
              std::vector<std::string>{"Pooled item returned twice; the second return is ignored"});
    EXPECT_EQ(pool.Take(), spark);
    EXPECT_NE(pool.Take(), spark);
    pool.Reset();
    // Reset has already freed this component, so the call counts as a second return and brings the
    // errors to 2.
    pool.Return(spark);
    EXPECT_EQ(log().Count(Platform::LogType::Error), 2u) << "a reset frees the taken ones too";
}

}  // namespace
