/*
 * Checks that an event passes over a member listener whose component has been destroyed, goes on
 * calling a listener on an ordinary struct, and can still remove both by the pointer and method
 * they were added with.
 */
#include <gtest/gtest.h>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/EngineEvent.h"
#include "support/HeadlessEngine.h"

namespace Platform::Testing {
namespace {

class EngineEventTest : public EngineTest {};

struct Listener : Behaviour {
    // Points at a counter outside the component, so the count can be read after the component is
    // destroyed.
    int* clicks = nullptr;
    void OnClick() { ++*clicks; }
};

struct PlainListener {
    int clicks = 0;
    void OnClick() { ++clicks; }
};

TEST_F(EngineEventTest, AMemberOfADestroyedComponentIsSkippedAndStillRemovable) {
    EngineEvent<> onClick;
    int componentClicks = 0;
    auto* listener =
        GameObject::Create("listener")->AddComponent<Listener>([&](Listener& l) { l.clicks = &componentClicks; });
    PlainListener plain;
    onClick.AddListener(listener, &Listener::OnClick);
    onClick.AddListener(&plain, &PlainListener::OnClick);
    onClick.Invoke();
    EXPECT_EQ(componentClicks, 1);

    Object::Destroy(listener->gameObject());
    Frame();
    onClick.Invoke();
    EXPECT_EQ(componentClicks, 1) << "not called once destroyed";
    EXPECT_EQ(plain.clicks, 2) << "an owner that is no engine object is called as it is";
    // The pointer serves only as a key here: the test itself reads nothing through it after the
    // destruction.
    EXPECT_TRUE(onClick.RemoveListener(listener, &Listener::OnClick)) << "removed by the same object and method";
    EXPECT_TRUE(onClick.RemoveListener(&plain, &PlainListener::OnClick));
    EXPECT_EQ(onClick.listenerCount(), 0u);
}

}  // namespace
}  // namespace Platform::Testing
