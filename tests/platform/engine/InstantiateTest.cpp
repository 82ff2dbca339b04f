/*
 * Checks what Object::Instantiate copies and how templates registered with Resources are built and
 * loaded. The fixture registers a builder for a small window tree whose component refers to
 * objects of that same tree, and the tests copy such trees and look where the references of the
 * copy lead. Other tests cover destroyed targets, listeners, components that cannot be copied, a
 * builder that throws, and the pose of the copy.
 */
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "platform/base/Event.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "support/HeadlessEngine.h"

namespace Platform::Testing {

// Outside the anonymous namespace, for its name in the log line.
struct Unique : Behaviour {
    // Declaring any constructor, even a deleted one, suppresses the implicit default constructor,
    // which AddComponent<Unique>() needs.
    Unique() = default;
    Unique(const Unique&) = delete;
};

namespace {

struct Button : Behaviour {
    int clicks = 0;
};

struct Window : Behaviour {
    ObjectPtr<Button> okayButton;
    ObjectPtr<GameObject> panel;
    ObjectPtr<GameObject> manager;
    std::vector<ObjectPtr<Transform>> rows;
    std::string title = "untitled";
    // Filled by Awake: whether the references already point into this window's own tree.
    bool awokeWithOwnButton = false;

    // The template gets no callbacks, so its flag stays false and a true flag in a copy can come
    // from the copy's own Awake, not from copied data.
    void Awake() override { awokeWithOwnButton = okayButton && okayButton->transform()->IsChildOf(*transform()); }
};

// An event cannot be copied: the copy starts without listeners.
struct Clickable : Behaviour {
    Clickable() = default;
    // Behaviour(other) has to be named: a handwritten copy constructor that leaves it out would
    // default-construct the base instead of copying it.
    Clickable(const Clickable& other) : Behaviour(other) {}
    Event<void()> onClick;
};

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual void Greet() = 0;
};
struct Greeter : Behaviour, IGreeter {
    void Greet() override {}
};
// Holds one target through its interface and through its class. The two base parts of a Greeter
// lie at different addresses, so the handles may store different pointers for the same object.
struct Caller : Behaviour {
    ObjectPtr<IGreeter> greeter;
    ObjectPtr<Greeter> concrete;
};

class InstantiateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The builder captures nothing from the fixture, so it does not matter at which moment
        // Resources runs it.
        registration_ = Resources::RegisterTemplate("Windows/TestWindow", [](GameObject& root) {
            GameObject* panel = GameObject::Create("Panel", root.transform());
            GameObject* ok = GameObject::Create("OkButton", panel->transform());
            GameObject* hidden = GameObject::Create("Hidden", panel->transform());
            hidden->SetActive(false);
            root.AddComponent<Window>([&](Window& w) {
                w.okayButton = ok->AddComponent<Button>();
                w.panel = panel;
                w.rows = {ok->transform(), hidden->transform()};
                w.title = "from the template";
            });
        });
    }
    void TearDown() override {
        EngineTest::TearDown();
        Resources::Unregister(registration_);
    }

private:
    Resources::RegistrationId registration_ = 0;
};

TEST_F(InstantiateTest, ACopyRefersToItsOwnObjectsAndKeepsOutsideReferences) {
    GameObject* manager = GameObject::Create("Manager");
    auto* original = Resources::Load<Window>("Windows/TestWindow");
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original, Resources::Load<GameObject>("Windows/TestWindow")->GetComponent<Window>()) << "one object";
    EXPECT_FALSE(original->isActiveAndEnabled()) << "a template gets no callbacks";
    EXPECT_FALSE(original->gameObject()->scene().IsValid());
    // Load hands out the shared template itself, so this changes the very object that is copied
    // below.
    original->manager = manager;

    GameObject* container = GameObject::Create("Container");
    // Takes sibling index 0, so the copy's index 1 shows that it is added after the existing
    // children.
    GameObject::Create("Earlier", container->transform());
    auto* copy = Object::Instantiate(original, container->transform());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    GameObject* root = copy->gameObject();
    EXPECT_EQ(root->name(), "TestWindow(Clone)");
    EXPECT_EQ(root->transform()->parent(), container->transform());
    EXPECT_EQ(root->transform()->GetSiblingIndex(), 1);

    Transform* ok = root->transform()->Find("Panel/OkButton");
    ASSERT_NE(ok, nullptr);
    // The expected objects are found by path from the copy's own root, so a handle that still led
    // into the template would fail here.
    EXPECT_EQ(copy->okayButton.get(), ok->GetComponent<Button>());
    EXPECT_EQ(copy->panel.get(), root->transform()->Find("Panel")->gameObject());
    ASSERT_EQ(copy->rows.size(), 2u);
    EXPECT_EQ(copy->rows[0].get(), ok);
    EXPECT_EQ(copy->rows[1].get(), root->transform()->Find("Panel/Hidden"));
    EXPECT_EQ(copy->manager.get(), manager) << "outside the tree: kept";
    EXPECT_EQ(copy->title, "from the template");
    EXPECT_TRUE(copy->awokeWithOwnButton) << "Awake runs once the references are remapped";
    EXPECT_FALSE(copy->rows[1]->gameObject()->activeSelf()) << "the active flags are copied";
    EXPECT_EQ(original->okayButton->transform()->root(), original->transform()) << "the original is untouched";

    // A copy of the copy, a live scene object.
    auto* second = Object::Instantiate(copy);
    // The suffix is added to whatever name the original has, so a copy of "TestWindow(Clone)"
    // carries it twice.
    EXPECT_EQ(second->gameObject()->name(), "TestWindow(Clone)(Clone)");
    EXPECT_EQ(second->okayButton->transform()->root(), second->transform());
    // Without a parent argument the copy becomes a root of the active scene, although its original
    // sits under the container.
    EXPECT_EQ(second->gameObject()->scene(), SceneManager::GetActiveScene());
}

TEST_F(InstantiateTest, AnInactiveOriginalGivesAnInactiveCopyThatWakesWhenShown) {
    GameObject* item = GameObject::Create("Item");
    auto* clickable = item->AddComponent<Clickable>();
    int clicks = 0;
    // Gives the original a listener, without which the Empty check on the copy would prove
    // nothing.
    clickable->onClick += [&] { ++clicks; };
    item->SetActive(false);

    GameObject* copy = Object::Instantiate(item);
    auto* copied = copy->GetComponent<Clickable>();
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_FALSE(copied->isActiveAndEnabled());
    EXPECT_TRUE(copied->onClick.Empty()) << "its copy constructor left the listeners behind";
    copy->SetActive(true);
    EXPECT_TRUE(copied->isActiveAndEnabled());
}

// A handle is remapped by the object it names, not by an address that a destroyed object may have left behind.
TEST_F(InstantiateTest, HandlesToDestroyedObjectsStayDestroyedInTheCopy) {
    GameObject* original = GameObject::Create("Original");
    auto* caller = original->AddComponent<Caller>();
    auto* gone = GameObject::Create("Gone")->AddComponent<Greeter>();
    caller->greeter = gone;
    caller->concrete = gone;
    Object::Destroy(gone->gameObject());
    // Destroy is deferred to the end of the frame, so this frame has to pass before the handles
    // name a destroyed object.
    Frame();

    GameObject* copy = Object::Instantiate(original);
    ASSERT_NE(copy, nullptr);
    const auto* copied = copy->GetComponent<Caller>();
    EXPECT_FALSE(copied->greeter);
    // A null handle is false as well, so the bool check alone would not show that the copy keeps
    // the destroyed state.
    EXPECT_TRUE(copied->greeter.destroyed());
    EXPECT_FALSE(copied->concrete);
    EXPECT_TRUE(copied->concrete.destroyed());
    // A copy names other objects than its original, so a hashed set of handles would lose them.
    static_assert(!std::is_default_constructible_v<std::hash<ObjectPtr<GameObject>>>);
}

TEST_F(InstantiateTest, AComponentThatCannotBeCopiedFailsTheCopyWithALogLine) {
    GameObject* original = GameObject::Create("Original");
    original->AddComponent<Unique>();
    EXPECT_EQ(Object::Instantiate(original), nullptr);
    EXPECT_EQ(log().Messages(LogType::Exception),
              std::vector<std::string>{"NotSupportedException: Unique cannot be copied"});
    // The failed copy leaves no partly built object behind in the scene.
    EXPECT_EQ(GameObject::Find("Original(Clone)"), nullptr);
    // A null original throws to the caller, unlike the component above, whose failure is logged
    // and gives null.
    EXPECT_THROW(Object::Instantiate(static_cast<GameObject*>(nullptr)), ArgumentException);
}

TEST_F(InstantiateTest, AFailingBuilderGivesNoTemplate) {
    const auto id = Resources::RegisterTemplate("Windows/Faulty", [](GameObject& root) {
        // A child exists by the time the builder throws, so the failure meets a tree that is
        // already partly built.
        GameObject::Create("Part", root.transform());
        throw InvalidOperationException("no layout");
    });
    EXPECT_EQ(Resources::Load<GameObject>("Windows/Faulty"), nullptr);
    // The second Load gives null again but adds no second log line.
    EXPECT_EQ(Resources::Load<GameObject>("Windows/Faulty"), nullptr);
    EXPECT_EQ(log().Messages(LogType::Exception), std::vector<std::string>{"InvalidOperationException: no layout"});
    Resources::Unregister(id);
}

TEST_F(InstantiateTest, ACopyGetsThePoseAskedFor) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* original = GameObject::Create("Original");
    original->transform()->SetLocalPosition({1, 2, 3});
    // By default the local pose is kept: local x 1 under a parent at x 10 gives world x 11. With
    // true the world pose is kept instead, so x stays 1 and the local x becomes -9.
    EXPECT_EQ(Object::Instantiate(original, parent->transform())->transform()->position(), Vector3(11, 2, 3));
    EXPECT_EQ(Object::Instantiate(original, parent->transform(), true)->transform()->position(), Vector3(1, 2, 3));
    GameObject* placed =
        Object::Instantiate(original, Vector3(5, 5, 5), Quaternion::Euler(0, 90, 0), parent->transform());
    // The position passed in is a world position: under the parent at x 10, the copy's local x is
    // -5.
    EXPECT_EQ(placed->transform()->position(), Vector3(5, 5, 5));
    EXPECT_EQ(placed->transform()->rotation(), Quaternion::Euler(0, 90, 0));
}

}  // namespace
}  // namespace Platform::Testing
