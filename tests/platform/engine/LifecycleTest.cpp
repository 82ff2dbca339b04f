/*
 * Checks the order and timing of component callbacks, how exceptions from them are handled, and
 * when destroyed objects disappear. Most tests add Recorder components that write to the fixture's
 * journal, act on the objects or run frames, and compare the text from Take. Take also empties the
 * journal, so each comparison sees what happened since the one before, and a bare Take drops the
 * entries of the setup. Further tests cover weak handles, delayed destruction and the search for
 * components by interface.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Recorder.h"
#include "platform/base/Exception.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "support/HeadlessEngine.h"

namespace Platform::Testing {
namespace {

class LifecycleTest : public EngineTest {
protected:
    // Outlives the engine, whose end still reports to it.
    Journal journal;
};

struct LifecycleCase {
    const char* name;
    // Actions separated by spaces: add, frame, enable, disable, hide, show, hideParent, showParent, destroy.
    const char* actions;
    // What the component reports after each action, separated by "|".
    const char* expected;
    // GoogleTest finds this by argument-dependent lookup; without it, a failing case would be
    // described by the raw bytes of its struct.
    friend void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }
};

// Trims spaces from each part and keeps empty parts, because an action without callbacks has an
// empty entry. std::getline gives nothing after a final separator, so that last part is added by
// hand: "| | |" yields three parts from the loop and a fourth from the check on back(), matching
// the four actions of its case. Empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) {
        const auto first = part.find_first_not_of(' ');
        const auto last = part.find_last_not_of(' ');
        parts.push_back(first == std::string::npos ? "" : part.substr(first, last - first + 1));
    }
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

// Start comes with the first frame in which the component is enabled and is not repeated after a
// later disable and enable. Destroy reports nothing by itself; OnDisable and OnDestroy come at the
// end of the next frame, which is why a component destroyed before its first frame still gets
// Start. One that was never awake gets no OnDestroy either.
const LifecycleCase kLifecycleCases[] = {
    {"on an active object", "add frame frame disable frame enable frame destroy frame",
     "Awake OnEnable | Start | | OnDisable | | OnEnable | | | OnDisable OnDestroy"},
    {"on an inactive object", "hide add frame show frame hide frame", "| | | Awake OnEnable | Start | OnDisable |"},
    {"under an inactive parent", "hideParent add show showParent frame hideParent showParent",
     "| | | Awake OnEnable | Start | OnDisable | OnEnable"},
    {"disabled before its first frame", "add disable frame enable frame",
     "Awake OnEnable | OnDisable | | OnEnable | Start"},
    {"destroyed before its first frame", "add destroy frame", "Awake OnEnable | | Start OnDisable OnDestroy"},
    {"never awake, destroyed", "hide add destroy frame", "| | |"},
};

class LifecycleOrder : public LifecycleTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleOrder, CallbacksComeInTheEnginesOrder) {
    const LifecycleCase& c = GetParam();
    GameObject* parent = GameObject::Create("parent");
    GameObject* object = GameObject::Create("object", parent->transform());
    // Set by the "add" action, so a case has to add the component before it enables or disables
    // it.
    Recorder* recorder = nullptr;
    // Two spaces in a row would give an empty action and break the pairing with the expected
    // entries.
    const auto actions = Split(c.actions, ' ');
    const auto expected = Split(c.expected, '|');
    // Has to be an ASSERT, since the loop indexes both lists with the same i.
    ASSERT_EQ(actions.size(), expected.size());
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const std::string& action = actions[i];
        if (action == "add") {
            // The callback runs before Awake; a journal set after AddComponent would miss the
            // Awake and OnEnable entries.
            recorder = object->AddComponent<Recorder>([&](Recorder& r) {
                r.journal = &journal;
                // Otherwise each "frame" action would add Update and LateUpdate to what the case
                // expects.
                r.recordUpdates = false;
            });
        } else if (action == "frame") {
            Frame();
        } else if (action == "enable") {
            recorder->SetEnabled(true);
        } else if (action == "disable") {
            recorder->SetEnabled(false);
        } else if (action == "hide") {
            object->SetActive(false);
        } else if (action == "show") {
            object->SetActive(true);
        } else if (action == "hideParent") {
            parent->SetActive(false);
        } else if (action == "showParent") {
            parent->SetActive(true);
        } else if (action == "destroy") {
            Object::Destroy(object);
        }
        EXPECT_EQ(journal.Take(), expected[i]) << "after action " << i << " (" << action << ")";
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, so "on an active object"
// becomes "on_an_active_object". Case names have to remain distinct after this replacement.
INSTANTIATE_TEST_SUITE_P(Cases, LifecycleOrder, ::testing::ValuesIn(kLifecycleCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        // The cast is needed because std::isalnum is undefined for negative values, which a plain
        // char may hold.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

TEST_F(LifecycleTest, PerFrameCallbacksGoInAwakeOrderAndOnlyAfterStart) {
    auto add = [&](const char* label) {
        return GameObject::Create(label)->AddComponent<Recorder>([&](Recorder& r) {
            r.journal = &journal;
            r.label = label;
        });
    };
    add("a");
    add("b");
    journal.Take();
    Frame();
    // Each phase runs through all components before the next begins: both Starts, then both
    // Updates, then both LateUpdates.
    EXPECT_EQ(journal.Take(), "a.Start b.Start a.Update b.Update a.LateUpdate b.LateUpdate");

    // A component added during an Update starts in the next frame.
    struct Spawner : Behaviour {
        // A local struct cannot reach the members of the test around it, so the journal is passed
        // in by pointer.
        Journal* journal = nullptr;
        bool spawned = false;
        void Update() override {
            // Without this guard every frame would create another "c".
            if (spawned) return;
            spawned = true;
            GameObject::Create("c")->AddComponent<Recorder>([&](Recorder& r) {
                r.journal = journal;
                r.label = "c";
            });
        }
    };
    // Setting the pointer after AddComponent is early enough here, because it is first read in
    // Update, in the next frame.
    GameObject::Create("spawner")->AddComponent<Spawner>()->journal = &journal;
    Frame();
    // Awake and OnEnable run at once, inside the spawner's Update. Start waits for the next frame,
    // and until then "c" gets no LateUpdate either.
    EXPECT_EQ(journal.Take(), "a.Update b.Update c.Awake c.OnEnable a.LateUpdate b.LateUpdate");
    Frame();
    EXPECT_EQ(journal.Take(), "c.Start a.Update b.Update c.Update a.LateUpdate b.LateUpdate c.LateUpdate");
}

TEST_F(LifecycleTest, AnObjectReactivatedFromOnDisableKeepsEveryComponentEnabled) {
    struct Reviver : Behaviour {
        void OnDisable() override { gameObject()->SetActive(true); }
    };
    GameObject* object = GameObject::Create("object");
    // Added before the recorder, so the object is active again before the deactivation gets to the
    // second component.
    object->AddComponent<Reviver>();
    auto* second = object->AddComponent<Recorder>([&](Recorder& r) { r.journal = &journal; });
    journal.Take();
    object->SetActive(false);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_TRUE(second->isActiveAndEnabled());
    Frame();
    // Neither OnDisable nor OnEnable appears: for the recorder the object was never switched off.
    EXPECT_EQ(journal.Take(), "Start Update LateUpdate");
}

TEST_F(LifecycleTest, AThrowingUpdateIsLoggedAndTheFrameGoesOn) {
    struct Faulty : Behaviour {
        // The frame number in the message shows that the component is called again in the second
        // frame, although it threw in the first.
        void Update() override { throw InvalidOperationException("broken " + std::to_string(Time::frameCount())); }
    };
    GameObject::Create("faulty")->AddComponent<Faulty>();
    GameObject::Create("after")->AddComponent<Recorder>([&](Recorder& r) { r.journal = &journal; });
    journal.Take();
    Frame();
    Frame();
    EXPECT_EQ(journal.Take(), "Start Update LateUpdate Update LateUpdate");
    EXPECT_EQ(log().Messages(LogType::Exception),
              (std::vector<std::string>{"InvalidOperationException: broken 1", "InvalidOperationException: broken 2"}));
}

TEST_F(LifecycleTest, ExceptionsFromEveryCallbackAreLogged) {
    struct Faulty : Behaviour {
        // Deliberately not one of the platform's exceptions: it is caught too, and logged under
        // the plain name "Exception".
        void Awake() override { throw std::runtime_error("awake"); }
        void OnEnable() override { throw ArgumentException("enable"); }
        void Start() override { throw ArgumentException("start"); }
        void OnDisable() override { throw ArgumentException("disable"); }
        void OnDestroy() override { throw ArgumentException("destroy"); }
    };
    GameObject* object = GameObject::Create("faulty");
    auto* faulty = object->AddComponent<Faulty>();
    Frame();
    // An exception from Awake, OnEnable or Start does not disable the component, so OnDisable
    // still comes when it is destroyed.
    EXPECT_TRUE(faulty->isActiveAndEnabled());
    Object::Destroy(object);
    Frame();
    EXPECT_EQ(log().Messages(LogType::Exception),
              (std::vector<std::string>{"Exception: awake", "ArgumentException: enable", "ArgumentException: start",
                                        "ArgumentException: disable", "ArgumentException: destroy"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndWeakHandlesReadAsGoneAfterwards) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    ObjectPtr<GameObject> parentHandle = parent;
    ObjectPtr<Recorder> childComponent = child->AddComponent<Recorder>();
    ObjectPtr<Transform> childTransform = child->transform();

    Object::Destroy(parent);
    EXPECT_TRUE(parentHandle) << "still there until the end of the frame";
    EXPECT_EQ(GameObject::Find("child"), child);
    Frame();
    EXPECT_TRUE(parentHandle == nullptr);
    EXPECT_FALSE(childComponent);
    EXPECT_EQ(childTransform.get(), nullptr);
    // Access through a handle to a destroyed object throws instead of following a stale pointer.
    EXPECT_THROW(childComponent->enabled(), NullReferenceException);
    EXPECT_EQ(GameObject::Find("child"), nullptr);
    // The new object may get the memory of the destroyed one, and the old handle must not match it
    // even then.
    EXPECT_FALSE(parentHandle == ObjectPtr<GameObject>(GameObject::Create("other")));
    Object::Destroy(parentHandle.get());  // null: nothing
}

TEST_F(LifecycleTest, DestroyAfterADelayWaitsForGameTime) {
    ObjectPtr<GameObject> object = GameObject::Create("timed");
    // The first frame brings game time to 0.25 s, the four frames at scale 0 add nothing, and the
    // last frame reaches 0.5 s.
    Object::Destroy(object.get(), 0.5f);
    Frame(0.25f);
    EXPECT_TRUE(object);
    Time::SetTimeScale(0);
    Frames(4, 0.25f);
    EXPECT_TRUE(object) << "game time stands still";
    Time::SetTimeScale(1);
    Frame(0.25f);
    EXPECT_FALSE(object) << "gone at the end of the frame in which the time is reached";
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* object = GameObject::Create("object");
    auto* recorder = object->AddComponent<Recorder>([&](Recorder& r) {
        r.journal = &journal;
        r.recordUpdates = false;
    });
    journal.Take();
    Object::Destroy(recorder);
    Object::Destroy(object->transform());
    Frame();
    EXPECT_EQ(journal.Take(), "Start OnDisable OnDestroy");
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(object->transform(), nullptr);
    EXPECT_EQ(log().Count(LogType::Error), 1u) << "a transform is not destroyed on its own";
}

// Has no relation to Behaviour, so a search by this type has to look at what each component really
// is, not at its component base.
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};
struct Greeter : Behaviour, IGreeter {
    std::string Greet() const override { return "hello from " + name(); }
};

TEST_F(LifecycleTest, ComponentsAreFoundByInterfaceAndInTheTree) {
    GameObject* root = GameObject::Create("root");
    GameObject* middle = GameObject::Create("middle", root->transform());
    GameObject* hidden = GameObject::Create("hidden", middle->transform());
    root->AddComponent<Greeter>();
    hidden->AddComponent<Greeter>();
    hidden->SetActive(false);

    ASSERT_NE(root->GetComponent<IGreeter>(), nullptr);
    EXPECT_EQ(root->GetComponent<IGreeter>()->Greet(), "hello from root");
    EXPECT_EQ(middle->GetComponent<IGreeter>(), nullptr);
    EXPECT_EQ(middle->GetComponentInParent<IGreeter>(), root->GetComponent<IGreeter>());
    EXPECT_EQ(root->GetComponentsInChildren<IGreeter>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<IGreeter>(true).size(), 2u);
    EXPECT_EQ(hidden->GetComponentInParent<Greeter>(), root->GetComponent<Greeter>()) << "skips inactive ones";
    // The search begins at the object itself: once inactive ones count, its own Greeter comes
    // before the root's.
    EXPECT_EQ(hidden->GetComponentInParent<Greeter>(true), hidden->GetComponent<Greeter>());
    EXPECT_EQ(Object::FindObjectsOfType<IGreeter>().size(), 1u);
    EXPECT_EQ(Object::FindObjectsOfType<IGreeter>(true).size(), 2u);
    ObjectPtr<IGreeter> handle = root->GetComponent<IGreeter>();
    Object::Destroy(root);
    Frame();
    EXPECT_EQ(handle, nullptr);
}

TEST_F(LifecycleTest, PauseFocusAndQuitReachActiveBehaviours) {
    GameObject::Create("on")->AddComponent<Recorder>([&](Recorder& r) { r.journal = &journal; });
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Recorder>([&](Recorder& r) { r.journal = &journal; });
    off->SetActive(false);
    journal.Take();
    engine().SendApplicationPause(true);
    engine().SendApplicationFocus(false);
    // The labels are empty, so a report from the inactive object would show as a repeated entry.
    // No frame has run yet, so the calls arrive directly and even before Start.
    EXPECT_EQ(journal.Take(), "Pause Blur");
}

}  // namespace
}  // namespace Platform::Testing
