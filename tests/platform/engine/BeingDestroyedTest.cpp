/*
 * Checks what the engine refuses while it is destroying an object, a behaviour or a tree of
 * objects. Behaviours use their own last callbacks, and the end of their coroutines, to add
 * components, start routines, create children and move objects, just when the engine is taking
 * their owner apart. Each test destroys something, runs a frame so that the destruction happens,
 * and compares the logged errors in order. Further frames then show that nothing half destroyed is
 * still being run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Recorder.h"
#include "platform/engine/GameObject.h"
#include "support/HeadlessEngine.h"

namespace Platform::Testing {
namespace {

class BeingDestroyedTest : public EngineTest {
protected:
    // Outlives the engine, whose end still reports to it.
    Journal journal;
};

// Never ends by itself, so one that was wrongly started would still be there in the later frames.
Routine Idle() {
    while (true) co_await nullptr;
}

struct Meddler;

// As a routine's locals go with it (when the engine stops the routine), they add a behaviour to the routine's object
// and start another routine on its host.
struct MeddlesOnEnd {
    Meddler* host;
    ~MeddlesOnEnd();
};

// The loop has no exit, so the local's destructor runs only when the engine drops a routine that
// has already begun.
Routine Meddles(Meddler* host) {
    MeddlesOnEnd meddles{host};
    while (true) co_await nullptr;
}

struct Meddler : Behaviour {
    // This routine is under way when destruction starts. The two callbacks below each try to start
    // another on a behaviour that is already going.
    void Start() override { StartCoroutine(Meddles(this)); }
    void OnDisable() override { StartCoroutine(Meddles(this)); }
    void OnDestroy() override { StartCoroutine(Meddles(this)); }
};

// Defined down here because it calls members of Meddler, which was only declared when the struct
// was written.
MeddlesOnEnd::~MeddlesOnEnd() {
    host->gameObject()->AddComponent<Recorder>();
    host->StartCoroutine(Idle());
}

TEST_F(BeingDestroyedTest, NoRoutineOrComponentStartsOnWhatTheEngineIsDestroying) {
    struct Case {
        const char* name;
        bool wholeObject;
        std::vector<std::string> errors;
    };
    const std::string onObject = "Coroutine couldn't be started because the game object 'meddler' is being destroyed!";
    const std::string onBehaviour =
        "Coroutine couldn't be started because its behaviour on 'meddler' is being destroyed!";
    // One start is refused from the ending routine, one from OnDisable and one from OnDestroy,
    // hence three equal messages. The Recorder error leads the first list because the running
    // routine is ended before OnDisable's attempt is reported. Refused routines never begin, so
    // they have no locals to add further errors.
    const Case cases[] = {
        {"the object", true, {"Cannot add Recorder to 'meddler': it is being destroyed", onObject, onObject, onObject}},
        // The object stays, so the component its routine adds is welcome.
        {"the behaviour", false, {onBehaviour, onBehaviour, onBehaviour}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case starts with an empty log, so errors do not carry over.
        HeadlessEngine headless;
        GameObject* object = GameObject::Create("meddler");
        ObjectPtr<Meddler> meddler = object->AddComponent<Meddler>();
        // Runs Start, so that the routine is waiting with its local alive. Without this frame
        // there would be nothing to meddle when it ends.
        headless.Frame();
        // The cast gives both branches the common type Object*, which the conditional needs.
        Object::Destroy(c.wholeObject ? static_cast<Object*>(object) : meddler.get());
        headless.Frame();
        // The ObjectPtr turns false once its target is destroyed, where a raw pointer would
        // dangle.
        EXPECT_FALSE(meddler);
        EXPECT_EQ(headless.log().Messages(LogType::Error), c.errors);
        // Nothing freed is left in the update list or among the routines.
        headless.Frames(2);
        if (!c.wholeObject) {
            EXPECT_TRUE(object->GetComponent<Recorder>()->isActiveAndEnabled());
        }
    }
}

// Runs the given code from its OnDisable and its OnDestroy.
struct Hooks : Behaviour {
    // Either function may be left empty; the callbacks test for that, since calling an empty
    // std::function throws.
    std::function<void(Hooks&)> onDisable;
    std::function<void(Hooks&)> onDestroy;

protected:
    void OnDisable() override {
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
};

TEST_F(BeingDestroyedTest, NothingJoinsOrLeavesATreeThatIsBeingDestroyed) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    child->AddComponent<Recorder>([&](Recorder& r) {
        r.journal = &journal;
        r.label = "child";
        // Keeps the updates of each frame out of the journal, so the text compared below holds
        // only the callbacks of destruction.
        r.recordUpdates = false;
    });
    GameObject* outsider = GameObject::Create("outsider");
    GameObject* original = GameObject::Create("original");
    GameObject* late = nullptr;
    GameObject* copy = nullptr;
    child->AddComponent<Hooks>([&](Hooks& h) {
        // The child tries to escape to the top level while its parent's tree is being taken down.
        h.onDisable = [&](Hooks& self) { self.transform()->SetParent(nullptr); };
        h.onDestroy = [&](Hooks&) {
            late = GameObject::Create("late", parent->transform());
            copy = Object::Instantiate(original, parent->transform());
            outsider->transform()->SetParent(parent->transform());
        };
    });
    Frame();
    // Discards what the set-up recorded, leaving the journal empty for the destruction.
    journal.Take();

    Object::Destroy(parent);
    Frame();
    EXPECT_EQ(journal.Take(), "child.OnDisable child.OnDestroy") << "once, and gone with its tree";
    // Both pointers began as null, so these checks alone would pass if the hook never ran. The
    // four messages below prove that it did, one from OnDisable and then three from OnDestroy in
    // the order of its calls.
    EXPECT_EQ(late, nullptr);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(GameObject::Find("late"), nullptr);
    EXPECT_EQ(GameObject::Find("original(Clone)"), nullptr);
    EXPECT_EQ(outsider->transform()->parent(), nullptr) << "it keeps its place and lives on";
    EXPECT_EQ(GameObject::Find("outsider"), outsider);
    EXPECT_EQ(log().Messages(LogType::Error),
              (std::vector<std::string>{"Cannot move 'child' out of a tree that is being destroyed",
                                        "Cannot add the child 'late' to 'parent': it is being destroyed",
                                        "Cannot add a copy of 'original' to 'parent': it is being destroyed",
                                        "Cannot add the child 'outsider' to 'parent': it is being destroyed"}));
    // One more frame must bring no second round of callbacks from the destroyed child.
    Frame();
    EXPECT_EQ(journal.Take(), "");
}

}  // namespace
}  // namespace Platform::Testing
