/*
 * Carries the engine from its creation through its frames to its teardown. The static functions
 * own one heap object through `current`, and each Engine forwards its work to an EngineCore that
 * holds the scenes, behaviours, clocks and frame hooks. Frame boots the engine when needed, runs
 * hooks, callbacks and routines in a fixed order, and leaves destroys and scene operations to its
 * end. Load hooks sit in a process-wide list instead, so they outlast an engine and run again for
 * the next.
 */
#include "platform/engine/Engine.h"

#include <cmath>
#include <cstdlib>

#include "platform/base/Exception.h"
#include "platform/engine/detail/EngineCore.h"

namespace Platform {

namespace {

Engine* current = nullptr;

struct LoadHook {
    Engine::HookId id;
    std::function<void()> call;
};

// The list is made on the first call, so a static initialiser in another source file can add a
// hook whatever the order of initialisation.
std::vector<LoadHook>& LoadHooks() {
    static std::vector<LoadHook> hooks;
    return hooks;
}

// Load hooks and frame hooks share this counter. It starts at 1, which leaves 0 free to mark a
// removed frame hook.
Engine::HookId NextHookId() {
    static Engine::HookId next = 0;
    return ++next;
}

// An engine left running at exit ends before the leak checks and the static destructors run.
void EndAtExit() {
    // The static initialiser runs once, so one handler serves however many engines are made. An
    // exit from inside a frame skips the shutdown, which would throw there, and an exception
    // leaving an exit handler terminates the process.
    static const bool registered = std::atexit([] {
                                       if (current && !current->core().inFrame) Engine::Shutdown();
                                   }) == 0;
    (void)registered;
}

}  // namespace

Engine& Engine::Instance() {
    if (!current) {
        EndAtExit();
        current = new Engine(EngineOptions{});
    }
    return *current;
}

Engine& Engine::Reset(EngineOptions options) {
    // Inside a frame this throws and the current engine stays. `options` is the function's own
    // object, so passing the old engine's options is fine although that engine is deleted here.
    Shutdown();
    EndAtExit();
    current = new Engine(std::move(options));
    return *current;
}

void Engine::Shutdown() {
    if (!current) return;
    if (current->core_->inFrame) throw InvalidOperationException("The engine cannot be ended inside a frame");
    // The engine stays current while its objects are destroyed, so that their callbacks still reach it.
    current->core_->Teardown();
    // `current` is null before the destructor runs. Subsystems are destroyed in this step, which
    // is why their destructors must not reach for the engine: Instance() would make a new one.
    delete std::exchange(current, nullptr);
}

bool Engine::Exists() noexcept { return current != nullptr; }

Engine::Engine(EngineOptions options) : core_(std::make_unique<detail::EngineCore>(std::move(options))) {}

Engine::~Engine() = default;

const EngineOptions& Engine::options() const noexcept { return core_->options; }

void Engine::Boot(std::string_view firstScene) { core_->Boot(firstScene); }
bool Engine::booted() const noexcept { return core_->booted; }
void Engine::Frame(float realDeltaTime) { core_->Frame(realDeltaTime); }
bool Engine::quitRequested() const noexcept { return core_->quitDelivered; }

void Engine::SendApplicationPause(bool paused) {
    core_->ForEachActiveBehaviour([&](Behaviour& b) { EngineAccess::OnApplicationPause(b, paused); });
}

void Engine::SendApplicationFocus(bool focused) {
    // Stored before the callbacks, so that they already see the new state.
    core_->focused = focused;
    core_->ForEachActiveBehaviour([&](Behaviour& b) { EngineAccess::OnApplicationFocus(b, focused); });
}

Engine::HookId Engine::AddLoadHook(std::function<void()> hook) {
    const auto id = NextHookId();
    LoadHooks().push_back({id, std::move(hook)});
    return id;
}

void Engine::RemoveLoadHook(HookId id) {
    std::erase_if(LoadHooks(), [&](const LoadHook& h) { return h.id == id; });
}

Engine::HookId Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    const auto id = NextHookId();
    core_->hooks.push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::RemoveFrameHook(HookId id) {
    // Cleared in place: the hooks of a phase may be running.
    for (auto& hook : core_->hooks) {
        if (hook.id == id) {
            hook.id = 0;
            // The empty function is the mark that RunHooks skips and that the end of Frame erases.
            hook.call = nullptr;
        }
    }
}

// The slot of a new type starts null and Subsystem() fills it. A shared_ptr<void> made from a
// shared_ptr<T> still destroys a T.
std::shared_ptr<void>& Engine::SubsystemSlot(const std::type_info& type) { return core_->subsystems[type]; }

namespace detail {

// Goes through Instance(), so a call without an engine makes a default one.
EngineCore& Core() { return Engine::Instance().core(); }

// Members are initialised in the order of their declaration. `dataFolder` reads `options` and
// `settings` reads `dataFolder`, so the class must keep them in that order.
EngineCore::EngineCore(EngineOptions opts)
    : options(std::move(opts)),
      dataFolder(options.dataFolder.empty() ? std::filesystem::path(Application::DefaultDataFolder())
                                            : options.dataFolder),
      settings(options.persistentSettings ? SettingsStore::Open(dataFolder / "settings.db")
                                          : SettingsStore::InMemory()),
      deviceClock(options.deviceClock ? options.deviceClock : std::make_shared<SystemDeviceClock>()) {
    keptScene.handle = NewSceneHandle();
    keptScene.name = "DontDestroyOnLoad";
    // An unnamed active scene exists from the start, so objects have a place before Boot, which
    // later builds the first scene into this same one.
    auto first = std::make_unique<SceneData>();
    first->handle = NewSceneHandle();
    activeScene = first.get();
    scenes.push_back(std::move(first));
}

EngineCore::~EngineCore() { Teardown(); }

void EngineCore::Teardown() {
    StopAllRoutines();
    // Callbacks may make new objects while the old ones go; a few rounds catch those, the rest go silently.
    for (int round = 0; round < 4; ++round) {
        const std::vector<GameObject*> loaded = LoadedRoots(true);
        if (loaded.empty()) break;
        // Handles: a destroy callback may move a later root under one that goes first.
        const std::vector<ObjectPtr<GameObject>> roots(loaded.begin(), loaded.end());
        for (const auto& root : roots) {
            if (root) DestroyObjectNow(*root);
        }
    }
    // Destroy callbacks may have started routines on objects that were still alive.
    StopAllRoutines();
    routines_.clear();
    resourceCache.clear();
    for (auto& scene : scenes) scene->roots.clear();
    keptScene.roots.clear();
    outsideRoots.clear();
    assets.clear();
    behaviours_.clear();
    nextFrame.clear();
    pendingStarts_.clear();
    destroyQueue_.clear();
    timedDestroys_.clear();
    // Saved last, so that values stored by destroy callbacks are written too.
    settings->Save();
}

void EngineCore::Boot(std::string_view firstScene) {
    if (booted) throw InvalidOperationException("The engine has booted already");
    // Set before the hooks run, so a load hook that calls Boot gets the exception above and not a
    // second boot.
    booted = true;
    // A copy, since a load hook may add or remove load hooks. Such changes count from the next
    // engine's boot.
    const std::vector<LoadHook> hooksToRun = LoadHooks();
    for (const auto& hook : hooksToRun) Guarded(hook.call);
    if (!firstScene.empty()) {
        if (!SceneManager::IsRegistered(firstScene)) {
            Debug::LogError("Scene '" + std::string(firstScene) + "' cannot be loaded: no scene of that name");
            return;
        }
        BuildScene(*activeScene, std::string(firstScene));
    }
}

void EngineCore::RunHooks(FramePhase phase) {
    // The count is taken once: a hook added during the phase first runs the next time the phase
    // comes.
    const std::size_t count = hooks.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (hooks[i].phase != phase || !hooks[i].call) continue;
        // A copy: the hook may add hooks, which can move the list.
        auto call = hooks[i].call;
        // The copy also keeps the function alive when the hook removes itself.
        Guarded(call);
    }
}

void EngineCore::Frame(float realDeltaTime) {
    if (inFrame) throw InvalidOperationException("A frame cannot start inside a frame");
    // The negated comparison also catches NaN, for which ">=" is false.
    if (!(realDeltaTime >= 0) || !std::isfinite(realDeltaTime)) {
        throw ArgumentOutOfRangeException("The frame time must be a finite number of seconds, not negative");
    }
    // Boots before `inFrame` is set, so a quit requested by a load hook is delivered at once.
    if (!booted) Boot({});
    inFrame = true;

    ++clock.frameCount;
    clock.unscaledDeltaTime = realDeltaTime;
    // With a time scale of 0.5, a frame of 0.5 s moves `time` by 0.25 and `unscaledTime` by 0.5.
    // At 0 game time stands still and no new fixed steps fall due.
    clock.deltaTime = realDeltaTime * clock.timeScale;
    clock.time += clock.deltaTime;
    clock.unscaledTime += realDeltaTime;
    clock.realtime += realDeltaTime;
    input.BeginFrame();
    RunHooks(FramePhase::Input);

    clock.fixedAccumulator += clock.deltaTime;
    // With a fixed step of 0.25 s, an accumulated 0.625 s gives two steps and carries 0.125 s into
    // the next frame. The test for a positive step prevents an endless loop at zero.
    while (clock.fixedAccumulator >= clock.fixedDeltaTime && clock.fixedDeltaTime > 0) {
        clock.fixedAccumulator -= clock.fixedDeltaTime;
        clock.fixedTime += clock.fixedDeltaTime;
        clock.inFixedStep = true;
        RunPendingStarts();
        ForEachUpdatable([](Behaviour& b) { EngineAccess::FixedUpdate(b); });
        RunHooks(FramePhase::FixedStep);
        clock.inFixedStep = false;
    }

    RunPendingStarts();
    // The list is emptied before its actions run, so an action queued by one of them waits for the
    // next frame.
    for (auto& action : std::exchange(nextFrame, {})) Guarded(action);
    RunHooks(FramePhase::EarlyUpdate);
    ForEachUpdatable([](Behaviour& b) { EngineAccess::Update(b); });
    ResumeRoutines(false);
    RunHooks(FramePhase::Animation);
    ForEachUpdatable([](Behaviour& b) { EngineAccess::LateUpdate(b); });
    RunHooks(FramePhase::Render);
    ResumeRoutines(true);
    RunHooks(FramePhase::EndOfFrame);

    ProcessDestroys();
    ProcessSceneOperations();
    // A second pass, for objects that the scene operations may have queued for destruction.
    ProcessDestroys();
    // The lists shrink only here, after the frame's loops that walk them by index.
    CompactBehaviours();
    CompactRoutines();
    std::erase_if(hooks, [](const FrameHook& h) { return !h.call; });
    if (quitAsked && !quitDelivered) DeliverQuit();
    inFrame = false;
}

template <class Call>
void EngineCore::ForEachUpdatable(Call call) {
    // Indexes and a fixed count let a callback add behaviours: the vector may move, and the new
    // ones wait for the next pass. Null slots are skipped.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && EngineAccess::Started(*b) && EngineAccess::EnableDelivered(*b)) {
            try {
                call(*b);
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
        }
    }
}

void EngineCore::RunPendingStarts() {
    // Starts may enable further components; those start in this pass too.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Behaviour* b = pendingStarts_[i];
        if (!b) continue;
        // Cleared even when the entry is skipped below, so a component disabled before its turn is
        // no longer marked as queued.
        EngineAccess::StartQueued(*b) = false;
        if (EngineAccess::Started(*b) || !EngineAccess::EnableDelivered(*b)) continue;
        // Set before the call, so a Start that throws is not repeated and the behaviour still gets
        // its updates.
        EngineAccess::Started(*b) = true;
        Guarded([&] { EngineAccess::Start(*b); });
    }
    pendingStarts_.clear();
}

void EngineCore::RequestQuit() {
    quitAsked = true;
    // Inside a frame the request waits for the end of Frame.
    if (!inFrame && !quitDelivered) DeliverQuit();
}

void EngineCore::DeliverQuit() {
    // Set first, so a callback that asks to quit again does not start a second delivery.
    quitDelivered = true;
    ForEachActiveBehaviour([](Behaviour& b) { EngineAccess::OnApplicationQuit(b); });
    settings->Save();
}

}  // namespace detail
}  // namespace Platform
