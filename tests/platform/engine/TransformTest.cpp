/*
 * Checks the geometry and the tree of Transform: poses under a change of parent, rotation
 * conventions, child order, and the swap of a plain transform for a derived one. A world pose is
 * worked out through the parents from the local values, so a change of parent must settle which of
 * the two stays and which is rewritten.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "support/HeadlessEngine.h"

namespace Platform::Testing {
namespace {

class TransformTest : public EngineTest {};

// Allows 1e-4 per axis, because poses pick up rounding on their way through quaternions and
// scales.
void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    struct Pose {
        Vector3 position;
        Vector3 euler;
        // One number for all axes: an uneven parent scale over a turned child shears it, and no
        // local scale could then keep the world one.
        float scale;
    };
    struct Case {
        const char* name;
        Pose from;
        Pose to;
    };
    const Case cases[] = {
        {"moved parents", {{1, 2, 3}, {0, 0, 0}, 1}, {{-4, 0, 10}, {0, 0, 0}, 1}},
        {"turned parents", {{0, 0, 0}, {0, 90, 0}, 1}, {{5, 5, 5}, {30, -45, 10}, 1}},
        {"scaled parents", {{2, 0, 0}, {0, 0, 0}, 2}, {{0, 1, 0}, {0, 180, 0}, 0.5f}},
        {"to the root", {{3, 1, 4}, {10, 20, 30}, 3}, {{0, 0, 0}, {0, 0, 0}, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* from = GameObject::Create("from");
        from->transform()->SetPositionAndRotation(c.from.position, Quaternion::Euler(c.from.euler));
        from->transform()->SetLocalScale(Vector3::one() * c.from.scale);
        GameObject* to = GameObject::Create("to");
        to->transform()->SetPositionAndRotation(c.to.position, Quaternion::Euler(c.to.euler));
        to->transform()->SetLocalScale(Vector3::one() * c.to.scale);
        GameObject* child = GameObject::Create("child", from->transform());
        child->transform()->SetLocalPosition({1, 0.5f, -2});
        child->transform()->SetLocalRotation(Quaternion::Euler(15, 25, 35));
        child->transform()->SetLocalScale({1, 2, 3});

        Transform& t = *child->transform();
        const Vector3 position = t.position();
        const Quaternion rotation = t.rotation();
        const Vector3 scale = t.lossyScale();
        const Vector3 local = t.localPosition();
        const bool toRoot = std::string_view(c.name) == "to the root";
        // Keeps the world pose by rewriting the local one. For the moved parents, (1, 2, 3) + (1,
        // 0.5, -2) is (2, 2.5, 1) in the world; under a parent at (-4, 0, 10) the local position
        // becomes (6, 2.5, -9).
        t.SetParent(toRoot ? nullptr : to->transform());
        ExpectNear(t.position(), position, "position");
        EXPECT_EQ(t.rotation(), rotation);
        ExpectNear(t.lossyScale(), scale, "scale");

        GameObject* other = GameObject::Create("other");
        other->transform()->SetPosition({100, 0, 0});
        // With false the local position stays and the world one follows the new parent: (6, 2.5,
        // -9) under (100, 0, 0) lands at (106, 2.5, -9).
        t.SetParent(other->transform(), false);
        ExpectNear(t.localPosition(), t.parent()->InverseTransformPoint(t.position()), "consistent");
        EXPECT_NE(t.localPosition(), local);
        EXPECT_EQ(t.parent(), other->transform());
    }
}

TEST_F(TransformTest, RotationsFollowTheEnginesConventions) {
    Transform& t = *GameObject::Create("t")->transform();
    t.Rotate({0, 90, 0});
    ExpectNear(t.forward(), Vector3::right(), "yaw 90 looks along +x");
    // Forward now lies on world x, so a roll about world z lifts it to +y. A roll about its own z,
    // which is forward, would not move it.
    t.Rotate({0, 0, 90}, Space::World);
    ExpectNear(t.forward(), Vector3::up(), "then rolled about world z");
    t.SetRotation(Quaternion::identity());
    t.SetPosition({0, 0, -15});
    t.LookAt(Vector3::zero());
    ExpectNear(t.forward(), Vector3::forward(), "looks at the origin");
    t.SetLocalEulerAngles({0, -90, 0});
    EXPECT_NEAR(t.eulerAngles().y, 270, 1e-3f) << "read back in [0, 360)";
    // Moves along its own axes by default: at -90 degrees forward is -x, so x goes from 0 to -1.
    t.Translate({0, 0, 1});
    ExpectNear(t.position(), {-1, 0, -15}, "moves along its own forward");
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndCannotContainTheirParents) {
    Transform& parent = *GameObject::Create("parent")->transform();
    GameObject* a = GameObject::Create("a", &parent);
    GameObject* b = GameObject::Create("b", &parent);
    GameObject* c = GameObject::Create("c", &parent);
    // The order goes from a b c to b c a, and then to c b a below.
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(parent.GetChild(0)->gameObject(), b);
    EXPECT_EQ(parent.GetChild(2)->gameObject(), a);
    c->transform()->SetSiblingIndex(0);
    EXPECT_EQ(c->transform()->GetSiblingIndex(), 0);
    EXPECT_THROW(parent.GetChild(3), IndexOutOfRangeException);
    EXPECT_EQ(parent.Find("b"), b->transform());
    EXPECT_EQ(parent.Find("nothing"), nullptr);

    // A parent under its own child would make a loop, so the call logs an error and leaves parent
    // a root.
    parent.SetParent(a->transform());
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(log().Count(LogType::Error), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
}

struct PanelTransform : Transform {
    Vector2 size;
};

TEST_F(TransformTest, ADerivedTransformReplacesThePlainOneKeepingPoseAndChildren) {
    GameObject* panel = GameObject::Create("panel");
    GameObject* child = GameObject::Create("child", panel->transform());
    panel->transform()->SetLocalPosition({1, 2, 3});
    ObjectPtr<Transform> plain = panel->transform();
    // The old pose is carried over without undoing the scale set in the init callback, and the
    // object is already reachable inside that callback.
    auto* replaced = panel->AddComponent<PanelTransform>([](PanelTransform& t) {
        EXPECT_EQ(t.gameObject()->name(), "panel") << "init reaches the object";
        t.SetLocalScale({2, 2, 2});
    });
    EXPECT_EQ(panel->transform(), replaced);
    EXPECT_EQ(replaced->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(panel->GetComponent<Transform>(), replaced);
    EXPECT_EQ(panel->GetComponents<Component>().size(), 1u);
    EXPECT_EQ(replaced->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(child->transform()->parent(), replaced);
    // The handle to the replaced transform goes empty; code that kept a bare pointer to it has to
    // fetch the new one.
    EXPECT_FALSE(plain);
    EXPECT_EQ(panel->AddComponent<PanelTransform>(), replaced) << "one transform per object";
}

}  // namespace
}  // namespace Platform::Testing
