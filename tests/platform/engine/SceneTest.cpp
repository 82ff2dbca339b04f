/*
 * Checks how scenes replace one another, stack and unload, and in what order their objects wake
 * and go. A scene is a builder function registered under a name. A load or unload request only
 * queues the work and the next Frame() carries it out, so the tests look at the state before and
 * after that frame. Recorder components write their callbacks into a Journal, whose text Take()
 * returns and clears.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/RectTransform.h"
#include "support/HeadlessEngine.h"

namespace Platform::Testing {
namespace {

// Registers scenes for one test.
class SceneTest : public EngineTest {
protected:
    void Register(const std::string& name, SceneManager::Builder builder) {
        SceneManager::Register(name, std::move(builder));
        registered_.push_back(name);
    }
    void TearDown() override {
        // Registrations are not tied to an engine, so names left behind would reach later tests
        // with builders that may hold a dead this. They go only after the base teardown has run.
        EngineTest::TearDown();
        for (const auto& name : registered_) SceneManager::Unregister(name);
    }
    Journal journal;

private:
    std::vector<std::string> registered_;
};

TEST_F(SceneTest, LoadingASceneAtTheEndOfTheFrameKeepsOnlyKeptObjects) {
    Register("Menu", [this] {
        // The lambda sets the recorder up before its Awake runs; otherwise the journal could not
        // show menu.Awake.
        GameObject::Create("MenuRoot")->AddComponent<Recorder>([this](Recorder& r) {
            r.journal = &journal;
            r.label = "menu";
            r.recordUpdates = false;
        });
    });
    ObjectPtr<GameObject> kept = GameObject::Create("Kept");
    GameObject::Create("Child", kept->transform());
    Object::DontDestroyOnLoad(kept.get());
    ObjectPtr<GameObject> dropped = GameObject::Create("Dropped");
    dropped->AddComponent<Recorder>([this](Recorder& r) {
        r.journal = &journal;
        r.label = "dropped";
        r.recordUpdates = false;
    });
    Frame();
    journal.Take();

    SceneManager::LoadScene("Menu");
    EXPECT_TRUE(dropped);
    EXPECT_EQ(journal.Take(), "");
    Frame();
    // The old scene is taken down before the new one wakes, and Start waits for the following
    // frame.
    EXPECT_EQ(journal.Take(), "dropped.OnDisable dropped.OnDestroy menu.Awake menu.OnEnable");
    EXPECT_FALSE(dropped);
    ASSERT_TRUE(kept);
    EXPECT_NE(GameObject::Find("Kept/Child"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(kept->scene().name(), "DontDestroyOnLoad");
    Frame();
    EXPECT_EQ(journal.Take(), "menu.Start");
}

TEST_F(SceneTest, AdditiveScenesLoadAndUnloadAsOperations) {
    Register("Overlay", [] { GameObject::Create("OverlayRoot"); });
    GameObject::Create("Base");
    AsyncOperation load = SceneManager::LoadSceneAsync("Overlay", LoadSceneMode::Additive);
    EXPECT_FALSE(load.isDone());
    Frame();
    EXPECT_TRUE(load.isDone());
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_NE(GameObject::Find("Base"), nullptr);
    Scene overlay = SceneManager::GetSceneByName("Overlay");
    ASSERT_TRUE(overlay.IsValid());
    EXPECT_EQ(overlay.rootCount(), 1);
    EXPECT_EQ(GameObject::Find("OverlayRoot")->scene(), overlay);

    AsyncOperation unload = SceneManager::UnloadSceneAsync("Overlay");
    // Asked for while the first unload is still pending. Both operations must finish, and the
    // duplicate logs no error: the two counted below come from unloading the last scene and from
    // an unknown name.
    AsyncOperation again = SceneManager::UnloadSceneAsync("Overlay");
    Frame();
    EXPECT_TRUE(unload.isDone());
    EXPECT_TRUE(again.isDone());
    EXPECT_FALSE(overlay.IsValid());
    EXPECT_EQ(GameObject::Find("OverlayRoot"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);

    EXPECT_FALSE(SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene().name()).isDone());
    EXPECT_FALSE(SceneManager::LoadSceneAsync("Nowhere").isDone());
    EXPECT_EQ(log().Count(LogType::Error), 2u);
}

// Gives another object a rectangle when it wakes.
struct GivesRect : Behaviour {
    ObjectPtr<GameObject> other;
    void Awake() override { other->AddComponent<RectTransform>(); }
};

// Takes another root under itself when it goes.
struct Adopts : Behaviour {
    ObjectPtr<GameObject> other;
    void OnDestroy() override { other->transform()->SetParent(transform()); }
};

TEST_F(SceneTest, CallbacksMayReshapeTheSceneWhileItIsBuiltOrDestroyed) {
    Register("Built", [this] {
        auto* giver = GameObject::Create("Giver")->AddComponent<GivesRect>();
        auto* taker = GameObject::Create("Taker");
        taker->AddComponent<Recorder>([this](Recorder& r) {
            r.journal = &journal;
            r.recordUpdates = false;
        });
        // Set after AddComponent, yet Awake dereferences it, so a builder's components must not
        // wake before the builder is past this line.
        giver->other = taker;
        // The right side of an assignment is evaluated first, so Adoptee becomes a root before
        // Adopter. When the scene goes, Adopter's OnDestroy pulls Adoptee under an object that is
        // itself being destroyed.
        GameObject::Create("Adopter")->AddComponent<Adopts>()->other = GameObject::Create("Adoptee");
    });
    Register("Empty", [] {});
    SceneManager::LoadScene("Built");
    Frame();
    EXPECT_EQ(journal.Take(), "Awake OnEnable");
    EXPECT_NE(GameObject::Find("Taker")->GetComponent<RectTransform>(), nullptr);

    SceneManager::LoadScene("Empty");
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

TEST(LoadHooks, RunBeforeTheFirstSceneInTheirOrder) {
    std::vector<std::string> calls;
    SceneManager::Register(
        "First", [&] { calls.push_back("scene, " + std::to_string(SceneManager::GetActiveScene().rootCount())); });
    const auto a = Engine::AddLoadHook([&] { calls.push_back("a"); });
    const auto b = Engine::AddLoadHook([&] {
        calls.push_back("b");
        // Made before the scene's builder runs, but moved out of the active scene, which is why
        // the builder counts 0 roots.
        Object::DontDestroyOnLoad(GameObject::Create("Service"));
    });
    {
        HeadlessEngine headless({.engine = {}, .boot = true, .firstScene = "First"});
        EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "scene, 0"}));
        EXPECT_NE(GameObject::Find("Service"), nullptr);
    }
    // The hooks capture calls by reference and outlive the engine, so they must be removed before
    // calls goes away.
    Engine::RemoveLoadHook(a);
    Engine::RemoveLoadHook(b);
    SceneManager::Unregister("First");
    calls.clear();
    HeadlessEngine again;
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace Platform::Testing
