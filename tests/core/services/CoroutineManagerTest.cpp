/*
 * Checks that a routine begun through the manager takes its first step inside Begin and then one
 * step a frame, until its handle is stopped or the module unloads. Each test hands Count a shared
 * counter, and the counter's value tells how many steps the routine took.
 */
#include "core/services/CoroutineManager.h"

#include "support/HeadlessEngine.h"

#include "platform/engine/GameObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace OrvaneFramework;

// Counts the frames it runs in, for ever.
Platform::Routine Count(std::shared_ptr<int> frames) {
    while (true) {
        ++*frames;
        co_await nullptr;
    }
}

class CoroutineManagerTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        routines = Platform::GameObject::Create("CoroutineManager")->AddComponent<CoroutineManager>();
    }
    CoroutineManager* routines = nullptr;
    // The suspended routine holds its own copy of the pointer, so its counter stays valid even
    // after the fixture's members are gone.
    std::shared_ptr<int> first = std::make_shared<int>(0);
    std::shared_ptr<int> second = std::make_shared<int>(0);
};

TEST_F(CoroutineManagerTest, BeginRunsTheRoutineEveryFrameUntilItIsStopped) {
    Platform::Coroutine handle = routines->Begin(Count(first));
    EXPECT_TRUE(handle);
    EXPECT_EQ(*first, 1);
    Frames(3);
    EXPECT_EQ(*first, 4);
    routines->Stop(handle);
    EXPECT_FALSE(handle);
    Frames(3);
    EXPECT_EQ(*first, 4);
    routines->Stop(handle);
}

TEST_F(CoroutineManagerTest, BeginIntoAHeldHandleLeavesTheEarlierRoutineRunning) {
    Platform::Coroutine handle;
    routines->Begin(Count(first), handle);
    const Platform::Coroutine firstHandle = handle;
    routines->Begin(Count(second), handle);
    EXPECT_NE(handle, firstHandle);
    Frames(2);
    routines->Stop(handle);
    Frames(2);
    // One step in Begin and four frames give 5; the second routine has its Begin step and two
    // frames, 3.
    EXPECT_EQ(*first, 5);
    EXPECT_EQ(*second, 3);
}

TEST_F(CoroutineManagerTest, RoutinesEndWhenTheModuleUnloads) {
    routines->Begin(Count(first));
    routines->Unload();
    // The object goes at the end of the frame.
    Frames(3);
    // One step in Begin, one in the frame at whose end the object goes.
    EXPECT_EQ(*first, 2);
}

}  // namespace
