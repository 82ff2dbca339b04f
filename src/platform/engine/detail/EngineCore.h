/*
 * Keeps the state of a running engine in one EngineCore, which reaches the private fields of the
 * object classes through EngineAccess. Scenes own root objects, objects own their children and
 * components, and the core's working lists refer to these by raw pointer or handle. User callbacks
 * can re-enter the core, so RequestDestroy only queues and ProcessDestroys carries out, and
 * removal from a list that may be being walked leaves a mark that is compacted later. A behaviour
 * enters behaviours_ at its first activation and leaves it through Forget, which has to run before
 * its memory goes.
 */
#pragma once

// The engine's state and the machinery behind the public facades. Only the engine's own .cpp files include this.

#include <coroutine>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"

namespace Platform {

// The one friend of the engine's classes: the core reaches their private state through it.
struct EngineAccess {
    static GameObject& Object(Component& c) { return *c.gameObject_; }
    static detail::Liveness& Life(Platform::Object& o) { return *o.liveness_; }
    // The object's own share of its liveness plus one per handle to it.
    static long LifeCount(const Platform::Object& o) { return o.liveness_.use_count(); }
    // Returns a raw owning pointer; the caller has to put it into a unique_ptr at once. The new
    // object belongs to no list yet.
    static GameObject* NewObject(std::string name) { return new GameObject(std::move(name)); }
    static std::vector<std::unique_ptr<Component>>& Components(GameObject& o) { return o.components_; }
    static std::vector<std::unique_ptr<GameObject>>& Children(GameObject& o) { return o.children_; }
    // A reference to the pointer itself, so callers both read and assign it. Assigning does not
    // move ownership: the child must also change lists.
    static GameObject*& Parent(GameObject& o) { return o.parent_; }
    static detail::SceneData*& SceneOf(GameObject& o) { return o.scene_; }
    static bool& ActiveInHierarchy(GameObject& o) { return o.activeInHierarchy_; }
    // Set once destruction has been requested, so that a second request is dropped. Destroying is
    // the later stage, set when the teardown itself begins.
    static bool& DestroyPending(GameObject& o) { return o.destroyPending_; }
    static bool& DestroyPending(Component& c) { return c.destroyPending_; }
    static bool& Destroying(GameObject& o) { return o.destroying_; }
    static bool& Destroying(Behaviour& b) { return b.destroying_; }
    static bool RefusesAddition(const GameObject& o, std::string_view what) { return o.RefusesAddition(what); }
    static std::string& Name(Platform::Object& o) { return o.name_; }
    static std::string& Tag(GameObject& o) { return o.tag_; }
    static bool& ActiveSelf(GameObject& o) { return o.activeSelf_; }
    static void SetTransform(GameObject& o, Transform* t) { o.transform_ = t; }
    // Ties a component to its owner and stores the function that can copy it. CopyTree calls that
    // function and binds the clone with the same one, so a copy can be copied again.
    static void Bind(Component& c, GameObject* owner, detail::ComponentCloner cloner) {
        c.gameObject_ = owner;
        c.cloner_ = cloner;
    }
    static detail::ComponentCloner Cloner(const Component& c) { return c.cloner_; }
    static void CopyPose(Transform& to, const Transform& from) {
        to.localPosition_ = from.localPosition_;
        to.localRotation_ = from.localRotation_;
        to.localScale_ = from.localScale_;
    }

    static bool& Awoken(Behaviour& b) { return b.awoken_; }
    static bool& EnableDelivered(Behaviour& b) { return b.enableDelivered_; }
    static bool& Started(Behaviour& b) { return b.started_; }
    static bool& StartQueued(Behaviour& b) { return b.startQueued_; }
    static bool& Enabled(Behaviour& b) { return b.enabled_; }
    // The behaviour's index in behaviours_, negative while it has none. It must be rewritten
    // whenever that vector is compacted, because Forget clears the entry by this index.
    static int& UpdateSlot(Behaviour& b) { return b.updateSlot_; }
    // Counts the unfinished routines hosted by the behaviour, which lets StopRoutinesOf return
    // without searching when it is zero.
    static int& RoutineCount(Behaviour& b) { return b.routineCount_; }
    static void Awake(Behaviour& b) { b.Awake(); }
    static void OnEnable(Behaviour& b) { b.OnEnable(); }
    static void Start(Behaviour& b) { b.Start(); }
    static void FixedUpdate(Behaviour& b) { b.FixedUpdate(); }
    static void Update(Behaviour& b) { b.Update(); }
    static void LateUpdate(Behaviour& b) { b.LateUpdate(); }
    static void OnDisable(Behaviour& b) { b.OnDisable(); }
    static void OnDestroy(Behaviour& b) { b.OnDestroy(); }
    static void OnApplicationPause(Behaviour& b, bool paused) { b.OnApplicationPause(paused); }
    static void OnApplicationFocus(Behaviour& b, bool focused) { b.OnApplicationFocus(focused); }
    static void OnApplicationQuit(Behaviour& b) { b.OnApplicationQuit(); }

    // Leaves the Routine empty and hands its coroutine frame to the caller, who must now destroy
    // it.
    static std::coroutine_handle<detail::RoutinePromise> Take(Routine& r) { return std::exchange(r.handle_, {}); }
    static Coroutine MakeCoroutine(std::uint64_t id) { return Coroutine(id); }
    static std::uint64_t Id(const Coroutine& c) { return c.id_; }
    static Scene MakeScene(int handle) { return Scene(handle); }
    static AsyncOperation MakeOperation(std::shared_ptr<detail::AsyncOperationState> state) {
        AsyncOperation op;
        op.state_ = std::move(state);
        return op;
    }
    static std::shared_ptr<detail::AsyncOperationState> NewOperationState() {
        return std::make_shared<detail::AsyncOperationState>();
    }
};

namespace detail {

// Runs engine-called user code: an exception goes to the engine log and the caller goes on.
template <class F>
void Guarded(F&& call) noexcept {
    // The function is noexcept, so an exception thrown by the logging itself would terminate the
    // program.
    try {
        call();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

// Objects point back to their scene by raw address, so a SceneData must not move while it has
// objects. Only roots are listed; deeper objects are owned by their parents.
struct SceneData {
    int handle = 0;
    std::string name;
    std::vector<std::unique_ptr<GameObject>> roots;
};

// The running times are doubles because they keep growing: near 100000 seconds a float can only
// step by about 0.008, half a frame at 60 frames per second. The per-frame steps stay small enough
// for float.
struct Clock {
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    int frameCount = 0;
    bool inFixedStep = false;
};

// One started routine. The record owns the coroutine frame until FinishRoutine destroys it, and
// stays in the list, marked finished, until the next compaction.
struct RoutineRecord {
    std::uint64_t id = 0;
    std::coroutine_handle<RoutinePromise> handle;
    // Not owning. The host's routines have to be stopped before it is freed, since finishing one
    // lowers a counter inside the host.
    Behaviour* host = nullptr;
    // Read only for timed waits, and on the clock the wait names: clock.time for GameTime,
    // clock.realtime for RealTime.
    double deadline = 0;
    int waitFrame = 0;
    // True while the routine's own code or its wait predicate is on the call stack. Its frame must
    // not be destroyed then, so a stop is only noted in stopRequested and carried out after the
    // call returns.
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

struct FrameHook {
    Engine::HookId id = 0;
    FramePhase phase = FramePhase::Input;
    std::function<void()> call;
};

// The handle lets the target go earlier by another way; due is compared with clock.time.
struct TimedDestroy {
    ObjectPtr<Platform::Object> target;
    double due = 0;
};

struct InputState {
    struct Event {
        enum class Kind { Key, Button, Position, Scroll } kind;
        int code = 0;
        bool down = false;
        Vector2 value;
    };
    // Sizes the three key tables below, so a code used as an index must lie in 0 to 511; vector's
    // index operator does not check it.
    static constexpr int kKeys = 512;
    static constexpr int kButtons = 3;
    std::vector<Event> queue;
    std::vector<bool> held = std::vector<bool>(kKeys);
    std::vector<bool> pressed = std::vector<bool>(kKeys);
    std::vector<bool> released = std::vector<bool>(kKeys);
    bool buttonHeld[kButtons] = {};
    bool buttonPressed[kButtons] = {};
    bool buttonReleased[kButtons] = {};
    bool anyPressed = false;
    Vector2 position;
    Vector2 scroll;
    // Typed since the last frame, and in this frame.
    std::string pendingText;
    std::string text;

    void BeginFrame();
};

// The product is a handle and does not keep the resource alive.
struct ResourceEntry {
    ObjectPtr<Platform::Object> product;
    bool failed = false;
};

struct SceneOperation {
    // A barrier runs its work once the operations before it are done.
    enum class Kind { Load, LoadAdditive, Unload, Barrier } kind = Kind::Load;
    std::string name;
    std::shared_ptr<AsyncOperationState> state;
    std::function<void()> work;
};

class EngineCore {
public:
    explicit EngineCore(EngineOptions options);
    ~EngineCore();

    void Teardown();

    // Boot and frames.
    void Boot(std::string_view firstScene);
    void Frame(float realDeltaTime);
    void RunHooks(FramePhase phase);

    // Objects and their lifecycle.
    static bool Live(const GameObject& object);
    GameObject* Create(std::string name, Transform* parent);
    SceneData& CreationScene();
    void AttachRoot(std::unique_ptr<GameObject> object, SceneData* scene);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    std::vector<std::unique_ptr<GameObject>>& OwnerList(GameObject& object);
    void UpdateHierarchy(GameObject& root);
    // `rootScene` is the scene of a root object (null: outside every scene).
    void UpdateHierarchy(GameObject& root, SceneData* rootScene);
    void OnComponentAdded(Component& component);
    void Activate(Component& component);
    void Deactivate(Behaviour& behaviour);
    void SetEnabled(Behaviour& behaviour, bool enabled);
    // Holds back the activation of behaviours until the matching EndBatch. Batches nest, and only
    // the outermost end releases them.
    void BeginBatch() { ++batch_; }
    void EndBatch();
    void DontDestroyOnLoad(GameObject& object);
    GameObject* Instantiate(const GameObject& original, Transform* parent, const Platform::Object* wanted,
                            Platform::Object** counterpart);
    std::vector<GameObject*> LoadedRoots(bool includeKept) const;

    // Destruction.
    void RequestDestroy(Platform::Object* object, float delaySeconds);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void ProcessDestroys();
    void Forget(Behaviour& behaviour);
    void ReleaseAsset(Platform::Object& asset);

    // Routines.
    Coroutine StartRoutine(Behaviour& host, Routine routine);
    void StopRoutine(std::uint64_t id);
    void StopRoutinesOf(Behaviour& host);
    void ResumeRoutines(bool endOfFrame);
    void StopAllRoutines();

    // Scenes.
    SceneData* FindScene(int handle) const;
    SceneData* FindSceneByName(std::string_view name) const;
    void QueueSceneOperation(SceneOperation operation);
    void BuildScene(SceneData& scene, const std::string& name);
    void ProcessSceneOperations();
    void DestroySceneObjects(SceneData& scene);
    void MoveRoots(SceneData& from, SceneData& to);

    // Application notifications.
    template <class F>
    void ForEachActiveBehaviour(F&& call) {
        // The count is taken first, so behaviours that wake during the calls are not visited in
        // this round. Indexing, unlike an iterator, survives the vector growing under the loop.
        const std::size_t count = behaviours_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Behaviour* b = behaviours_[i];
            // Entries can be null where a behaviour was forgotten, and one that a previous call
            // disabled is skipped because its flag is already down.
            if (b && EngineAccess::EnableDelivered(*b)) Guarded([&] { call(*b); });
        }
    }
    void RequestQuit();
    void DeliverQuit();

    EngineOptions options;
    Clock clock;
    bool booted = false;
    bool inFrame = false;
    bool quitAsked = false;
    bool quitDelivered = false;
    std::vector<FrameHook> hooks;

    // Held by pointer so that the addresses stored in objects and in activeScene stay valid when
    // the vector grows.
    std::vector<std::unique_ptr<SceneData>> scenes;
    // Receives the roots passed to DontDestroyOnLoad. It is not an entry of scenes, but its
    // objects count as live because their scene pointer is not null.
    SceneData keptScene;
    SceneData* activeScene = nullptr;
    // While set, it takes precedence over activeScene for new root objects.
    SceneData* buildingScene = nullptr;
    // Roots outside every scene: templates and objects being copied.
    std::vector<std::unique_ptr<GameObject>> outsideRoots;
    // Assets: loaded resources and objects made in code that are not scene objects.
    std::vector<std::unique_ptr<Platform::Object>> assets;
    std::filesystem::path dataFolder;
    std::unique_ptr<SettingsStore> settings;
    std::shared_ptr<IDeviceClock> deviceClock;
    InputState input;
    // Work for the main thread at the next frame's EarlyUpdate (advertising-id answers).
    std::vector<std::function<void()>> nextFrame;
    int targetFrameRate = -1;
    int sleepTimeout = -2;
    bool focused = true;
    std::string clipboard;
    // The system's clipboard, while a desktop window offers one.
    SystemClipboard systemClipboard;
    // Resources by source ("kind:file" or "kind:registration").
    std::unordered_map<std::string, ResourceEntry> resourceCache;
    // Engine::Subsystem: destroyed with the core, after Teardown has destroyed the objects.
    std::unordered_map<std::type_index, std::shared_ptr<void>> subsystems;

private:
    void RunPendingStarts();
    template <class Call>
    void ForEachUpdatable(Call call);
    void StepRoutine(RoutineRecord& record);
    void FinishRoutine(RoutineRecord& record);
    void CompactRoutines();
    void CompactBehaviours();
    int NewSceneHandle() { return nextSceneHandle_++; }

    int nextSceneHandle_ = 1;
    int batch_ = 0;
    std::vector<Component*> batched_;
    // In order of first activation. An entry's index equals its behaviour's update slot, and
    // forgotten entries become null until compaction.
    std::vector<Behaviour*> behaviours_;
    bool behaviourHoles_ = false;
    // Behaviours that have been enabled but not started; a forgotten one is overwritten with null.
    std::vector<Behaviour*> pendingStarts_;
    std::vector<ObjectPtr<Platform::Object>> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<SceneOperation> sceneOperations_;
    // Sorted by id, because ids only rise and records are appended, and StopRoutine's binary
    // search relies on this. The pointers keep a record in place while routines started from
    // inside it make the vector grow.
    std::vector<std::unique_ptr<RoutineRecord>> routines_;
    // Begins at 1, so an id of 0 matches no record.
    std::uint64_t nextRoutineId_ = 1;
};

// The current engine's core (a default engine is made on first use).
EngineCore& Core();

}  // namespace detail
}  // namespace Platform
