#pragma once

// The headless engine: the world of scene objects, the frame loop, the clocks, routines, resources, stored settings
// and application services. There is one engine per process, reached through the static facades (Time, Input,
// SceneManager, Resources, PlayerPrefs, Application, GameObject::Create...); Engine::Instance() makes a default
// one on first use. Engine::Reset() ends the current engine (destroying its objects with their callbacks) and
// makes a fresh one, so tests start from nothing. Main thread only; only the log may be written from elsewhere.
//
// A run:  Engine& engine = Engine::Reset(options);  engine.Boot("GameScene");  while (!engine.quitRequested())
//         engine.Frame(measuredSeconds);
//
// One frame, Frame(realDeltaTime), in this order:
//  1. the clocks advance; the input queued since the last frame is applied; Input hooks;
//  2. fixed steps while a whole fixed step of game time is due: FixedUpdate, then FixedStep hooks (physics);
//  3. pending Starts; EarlyUpdate hooks (queues of work handed to the main thread); Updates;
//  4. routines waiting for the next frame, for time or for a condition;
//  5. Animation hooks (tweens); LateUpdates;
//  6. Render hooks (nothing headless); routines waiting for the end of the frame; EndOfFrame hooks;
//  7. destroys that are due, scene loads and unloads, the application quit if it was asked for.
// Every call into component, routine and hook code is guarded: an exception goes to the engine log as an exception
// entry and the frame goes on.
//
// Load hooks are process-wide functions that run when an engine boots, before its first scene is built, in the
// order they were added: the place for services that make their own kept scene objects. Frame hooks belong to
// one engine; a load hook may add them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/engine/Application.h"
#include "platform/engine/DeviceClock.h"

namespace Platform {

namespace detail {
class EngineCore;
}

enum class FramePhase { Input, FixedStep, EarlyUpdate, Animation, Render, EndOfFrame };

struct EngineOptions {
    // Where stored settings, caches and logs live; empty: the default data folder (Application.h).
    std::filesystem::path dataFolder;
    // The folder that holds Resources/; empty: $TOWER_ASSETS, else the source tree's assets folder.
    std::filesystem::path assetsFolder;
    // True: settings.db in the data folder. False: settings in memory only (tests, and the engine that
    // Instance() makes on its own, which never writes to disk).
    bool persistentSettings = false;
    // Opens an address that passed the http/https check; empty: xdg-open without a shell.
    std::function<void(const std::string& url)> openUrl;
    // Answers advertising-identifier requests; empty: the data folder's identifier, in the next frame.
    std::function<void(AdvertisingIdentifierCallback callback)> advertisingIdentifier;
    // Empty: the system clock.
    std::shared_ptr<IDeviceClock> deviceClock;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    // Empty: from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
    std::optional<SystemLanguage> systemLanguage;
    // The application's version text; empty: the program's own (kProgramVersion).
    std::string version;
};

class Engine {
public:
    static Engine& Instance();
    static Engine& Reset(EngineOptions options = {});
    // Ends the current engine; the next Instance() makes a new default one.
    static void Shutdown();
    static bool Exists() noexcept;

    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineOptions& options() const noexcept;

    // Runs the load hooks, then builds the named scene (none: the first scene stays empty). The first Frame boots
    // an engine that was not booted yet.
    void Boot(std::string_view firstScene = {});
    bool booted() const noexcept;
    void Frame(float realDeltaTime);
    // Application::Quit was called and the quit has been delivered.
    bool quitRequested() const noexcept;

    // The notifications of the operating system; tests raise them.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    using HookId = std::uint64_t;
    static HookId AddLoadHook(std::function<void()> hook);
    static void RemoveLoadHook(HookId id);
    // Hooks of one phase run in the order they were added.
    HookId AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(HookId id);

    // The state of a subsystem that lives as long as this engine (the UI's screen, canvases and tweens): made on
    // first use, destroyed after the engine's objects. T's destructor must not call into the engine.
    template <class T>
    T& Subsystem() {
        std::shared_ptr<void>& slot = SubsystemSlot(typeid(T));
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    detail::EngineCore& core() noexcept { return *core_; }

private:
    explicit Engine(EngineOptions options);
    std::shared_ptr<void>& SubsystemSlot(const std::type_info& type);
    std::unique_ptr<detail::EngineCore> core_;
};

}  // namespace Platform
