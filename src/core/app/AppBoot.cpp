/*
 * Drives the application's life from engine callbacks. Awake checks the boot configuration, then
 * creates the application with a logger and the manifest as its module factory; Restart unloads
 * that application and builds another on the same boot object. Pause, focus and quit callbacks are
 * dropped until the application is initialized, and those for resuming or regaining focus are put
 * off by one frame through its timer. Deferred callbacks hold an ObjectPtr to the boot object and
 * do nothing once it is gone.
 */
#include "core/app/AppBoot.h"

#include "platform/base/Exception.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"

namespace OrvaneFramework {

TOWER_ASSET_CLASS(OrvaneFramework::BootConfig)

BootConfig& BootConfig::Main() {
    // The pointer is tested on each call, so a failed load is tried again next time instead of
    // being remembered.
    static auto* const kept = new Platform::ObjectPtr<BootConfig>();
    if (!*kept) *kept = Platform::Resources::Load<BootConfig>(kPath);
    if (!*kept) {
        throw Platform::FileNotFoundException("BootConfig not found! Should be at Resources/" + std::string(kPath));
    }
    return **kept;
}

// False covers only a manifest link without a value; a missing configuration leaves as the
// exception from Main, which Awake handles separately.
bool AppBoot<void>::IsSetUpValid() {
    const ModuleManifestLink& link = BootConfig::Main().modulesManifest;
    if (link.HasValue()) return true;
    Platform::Debug::LogError("ModuleManifest not found: " + link.ToString());
    return false;
}

ILogger& AppBoot<void>::GetLogger() {
    if (auto* logger = GetComponent<ILogger>()) return *logger;
    if (!engineLogger_) engineLogger_ = std::make_unique<EngineLogger>();
    return *engineLogger_;
}

void AppBoot<void>::Awake() {
    try {
        if (!IsSetUpValid()) {
            Platform::Debug::LogError("Setup is invalid.");
            bootFailure_ = Platform::MakeError<Platform::InvalidOperationException>("Setup is invalid.");
            return;
        }
    } catch (...) {
        // Rethrown for the engine's log; BootUp rejects with it.
        bootFailure_ = std::current_exception();
        throw;
    }
    transform()->SetParent(nullptr);
    DontDestroyOnLoad(gameObject());
    OnAppWillBoot();
    Platform::ObjectPtr<AppBoot> self(this);
    // Subscribed before the application is created, because modules may start, and report
    // progress, inside CreateApplication.
    App<>::InitPromise().Progress([self](float progress) {
        if (self) self->OnLoadingProgressChanged(progress);
    });
    ILogger& logger = GetLogger();
    manifest_ = BootConfig::Main().modulesManifest.Value();
    CreateApplication(logger, *manifest_).Always([self] {
        if (!self) return;
        self->RaiseInitialized();
        self->OnAppInitialized();
    });
}

// The flag serves BootUp, which can add its handler only after Awake has run: if the start settled
// within Awake, the event has already fired and the flag tells it so.
void AppBoot<void>::RaiseInitialized() {
    initializedRaised_ = true;
    onInitialized_.Invoke();
}

// Null while no application exists, as during the wait inside a restart, so callers check it.
ITimer* AppBoot<void>::Timer() const {
    IApp* core = App<>::Core();
    return core ? core->Timer() : nullptr;
}

void AppBoot<void>::IgnoreNextPauseEvent() {
    ignoreNextPauseEvent_ = true;
    if (ITimer* timer = Timer()) {
        Platform::ObjectPtr<AppBoot> self(this);
        timer->WaitFor(1).Done([self] {
            if (self) self->ignoreNextPauseEvent_ = false;
        });
    }
}

void AppBoot<void>::OnApplicationPause(bool paused) {
    if (!App<>::Initialized()) return;
    if (paused) {
        if (ignoreNextPauseEvent_) return;
        onPaused_.Invoke();
        OnAppPaused();
        return;
    }
    ITimer* timer = Timer();
    if (!timer) return;
    Platform::ObjectPtr<AppBoot> self(this);
    // Tested now rather than in the callback, so an ignored pause also swallows its resume: pause
    // returns early, resume raises nothing, and the next frame clears the flag for the following
    // pair.
    if (!ignoreNextPauseEvent_) {
        timer->WaitForNextFrame().Done([self] {
            if (!self) return;
            self->onResumed_.Invoke();
            self->OnAppResumed();
        });
    }
    timer->WaitForNextFrame().Done([self] {
        if (self) self->ignoreNextPauseEvent_ = false;
    });
}

void AppBoot<void>::OnApplicationFocus(bool focused) {
    if (!App<>::Initialized()) return;
    if (!focused) {
        OnAppFocusChanged(false);
        onFocused_.Invoke(false);
        return;
    }
    if (ITimer* timer = Timer()) {
        Platform::ObjectPtr<AppBoot> self(this);
        timer->WaitForNextFrame().Done([self] {
            if (!self) return;
            self->onFocused_.Invoke(true);
            self->OnAppFocusChanged(true);
        });
    }
}

// Quitting counts as a pause, so work hung on pausing also runs at exit, whatever
// ignoreNextPauseEvent_ says.
void AppBoot<void>::OnApplicationQuit() {
    if (!App<>::Initialized()) return;
    onPaused_.Invoke();
    OnAppPaused();
}

IPromise<> AppBoot<void>::Restart() {
    auto restarted = Promise<>::Create();
    StartCoroutine(RestartRoutine(restarted));
    return restarted;
}

Platform::Routine AppBoot<void>::RestartRoutine(Promise<> restarted) {
    OnAppWillBeRestarted();
    // Must precede CreateApplication: while an instance exists, Create only returns the current
    // ready promise. The hook above runs first, with the modules still alive, and may begin work
    // that IsReadyToRestart then polls, such as the scene unload in AppSceneBoot.
    UnloadApplication();
    while (!IsReadyToRestart()) co_await nullptr;
    Platform::Resources::UnloadUnusedAssets();
    ILogger& logger = GetLogger();
    manifest_ = BootConfig::Main().modulesManifest.Value();
    Platform::ObjectPtr<AppBoot> self(this);
    CreateApplication(logger, *manifest_).Done([self, restarted] {
        if (!self) return;
        self->OnAppInitialized();
        self->RaiseInitialized();
        restarted.Resolve();
    });
}

}  // namespace OrvaneFramework
