#pragma once

// The boot object: the scene component that starts the application and then turns the engine's pause, focus and
// quit notifications into the application's events (IBoot).
//
//     class GameAppBoot : public AppBoot<GameApp> {};
//     AppBoot<>::BootUp<GameAppBoot>().Done([] { ... }).Catch(...);
//
// Its start reads the boot configuration, assets/Resources/Configs/BootConfig.json:
//
//     {"$type": "BootConfig", "buildNumber": 1, "modulesManifest": {"Path": "ModuleManifest"}}
//
// and creates the application with the manifest that it names and the logger of the boot object (an ILogger
// component on its object, else the engine logger). The events are raised only once the application is ready.

#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>

#include "core/app/App.h"
#include "core/app/EngineLogger.h"
#include "core/app/IBoot.h"
#include "core/app/ILoadingScreen.h"
#include "core/app/Link.h"
#include "core/app/ModuleFactory.h"
#include "platform/engine/Application.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/json/Json.h"

namespace OrvaneFramework {

// The boot configuration asset.
struct BootConfig : Platform::ScriptableObject {
    static constexpr std::string_view kPath = "Configs/BootConfig";

    // The build number that the backend reports and version checks use.
    std::int32_t buildNumber = 0;
    ModuleManifestLink modulesManifest{"ModuleManifest"};

    // Loaded once from kPath and kept; FileNotFoundException "BootConfig not found! Should be at
    // Resources/Configs/BootConfig" when there is none.
    static BootConfig& Main();
};
BOOST_DESCRIBE_STRUCT(BootConfig, (), (buildNumber, modulesManifest))

template <class A = void>
class AppBoot;

// What every boot class shares; AppBoot<A> binds it to the application class A.
template <>
class AppBoot<void> : public Platform::Behaviour, public IBoot {
public:
    // Makes a scene object named after T with a T on it, whose creation starts the application. Resolves when
    // the application's start has settled; rejected when the boot cannot go on (no boot configuration: the
    // file-not-found error; no manifest: "Setup is invalid.").
    template <class T>
    static IPromise<> BootUp();

    // Handed to the application: its debug lines.
    bool debugMode = false;

    AppBoot(const AppBoot&) = delete;

    void IgnoreNextPauseEvent() override;
    IPromise<> Restart() override;
    Platform::Event<void()>& OnPaused() override { return onPaused_; }
    Platform::Event<void()>& OnResumed() override { return onResumed_; }
    Platform::Event<void()>& OnInitialized() override { return onInitialized_; }
    Platform::Event<void(bool)>& OnFocused() override { return onFocused_; }

protected:
    AppBoot() = default;

    // The boot configuration names a manifest that loads; otherwise an error line and false.
    virtual bool IsSetUpValid();
    virtual ILogger& GetLogger();
    virtual void OnAppWillBoot() {}
    virtual void OnAppInitialized() {}
    virtual void OnAppPaused() {}
    virtual void OnAppResumed() {}
    virtual void OnAppFocusChanged(bool focused) { (void)focused; }
    virtual void OnAppWillBeRestarted() {}
    virtual void OnLoadingProgressChanged(float progress) { (void)progress; }
    virtual bool IsReadyToRestart() { return true; }

    // The boot start.
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    template <class>
    friend class AppBoot;

    virtual IPromise<> CreateApplication(ILogger& logger, IModuleFactory& manifest) = 0;
    virtual void UnloadApplication() = 0;

    ITimer* Timer() const;
    void RaiseInitialized();
    Platform::Routine RestartRoutine(Promise<> restarted);

    Platform::Event<void()> onPaused_;
    Platform::Event<void(bool)> onFocused_;
    Platform::Event<void()> onResumed_;
    Platform::Event<void()> onInitialized_;
    bool ignoreNextPauseEvent_ = false;
    std::unique_ptr<EngineLogger> engineLogger_;
    Platform::ObjectPtr<BaseModuleManifest> manifest_;
    // What the boot start left for BootUp.
    std::exception_ptr bootFailure_;
    bool initializedRaised_ = false;
};

// The boot of the application class A.
template <class A>
class AppBoot : public AppBoot<void> {
protected:
    AppBoot() = default;

private:
    IPromise<> CreateApplication(ILogger& logger, IModuleFactory& manifest) override {
        return App<A>::Create(this, logger, manifest, debugMode);
    }
    void UnloadApplication() override { App<A>::Unload(); }
};

// A boot with a loading screen and a main scene loaded beside the boot's once the application is ready.
template <class A>
class AppSceneBoot : public AppBoot<A> {
public:
    SceneLink mainScene;
    // The object that carries the ILoadingScreen.
    Platform::ObjectPtr<Platform::GameObject> loadingScreenWrapper;
    int targetFrameRate = 60;
    // -1: the screen never sleeps.
    int sleepTimeout = -1;

protected:
    AppSceneBoot() = default;

    virtual int TargetFrameRate() const { return targetFrameRate; }
    virtual int SleepTimeout() const { return sleepTimeout; }
    virtual IPromise<> ShowLoadingScreen() {
        if (!loadingScreen_) return Promise<>::Resolved();
        loadingScreen_->SetLoadProgress(0);
        return loadingScreen_->Show();
    }
    virtual IPromise<> HideLoadingScreen() { return loadingScreen_ ? loadingScreen_->Hide() : Promise<>::Resolved(); }
    virtual void OnMainSceneLoaded() {}
    // Loads the main scene beside the loaded ones; resolves with the operation's done flag, or with true when the
    // engine starts no operation.
    virtual IPromise<bool> LoadMainScene() {
        if (!mainScene.HasValue()) return Promise<bool>::Resolved(true);
        auto loaded = Promise<bool>::Create();
        const auto operation =
            Platform::SceneManager::LoadSceneAsync(mainScene.ToString(), Platform::LoadSceneMode::Additive);
        if (!operation) return Promise<bool>::Resolved(true);
        this->StartCoroutine(WaitForLoad(operation, loaded));
        return loaded;
    }

    void OnAppWillBoot() override {
        Platform::Application::SetTargetFrameRate(TargetFrameRate());
        Platform::Application::SetSleepTimeout(SleepTimeout());
        if (loadingScreenWrapper) loadingScreen_ = loadingScreenWrapper->GetComponent<ILoadingScreen>();
        if (loadingScreen_) loadingScreen_->SetVersion(Platform::Application::version());
        ShowLoadingScreen();
        AppBoot<A>::OnAppWillBoot();
    }
    void OnAppInitialized() override {
        AppBoot<A>::OnAppInitialized();
        Platform::ObjectPtr<AppSceneBoot> self(this);
        LoadMainScene().Always([self](bool) {
            if (!self) return;
            self->HideLoadingScreen();
            self->OnMainSceneLoaded();
        });
    }
    void OnAppWillBeRestarted() override {
        AppBoot<A>::OnAppWillBeRestarted();
        sceneUnloadOperation_ = Platform::SceneManager::UnloadSceneAsync(mainScene.ToString());
        ShowLoadingScreen();
    }
    void OnLoadingProgressChanged(float progress) override {
        if (loadingScreen_) loadingScreen_->SetLoadProgress(progress);
    }
    bool IsReadyToRestart() override { return !sceneUnloadOperation_ || sceneUnloadOperation_.isDone(); }

private:
    static Platform::Routine WaitForLoad(Platform::AsyncOperation operation, Promise<bool> loaded) {
        while (!operation.isDone()) co_await nullptr;
        loaded.Resolve(operation.isDone());
    }

    ILoadingScreen* loadingScreen_ = nullptr;
    // None when the engine could not start the unload.
    Platform::AsyncOperation sceneUnloadOperation_;
};

template <class T>
IPromise<> AppBoot<void>::BootUp() {
    static_assert(std::is_base_of_v<AppBoot<void>, T>, "BootUp makes a boot component");
    auto booted = Promise<>::Create();
    T* boot = Platform::GameObject::Create(Platform::TypeName<T>())->template AddComponent<T>();
    AppBoot<void>& base = *boot;
    if (base.bootFailure_) {
        booted.Reject(base.bootFailure_);
        return booted;
    }
    base.onInitialized_.Add([booted] {
        if (booted.CurrentState() == PromiseState::Pending) booted.Resolve();
    });
    if (base.initializedRaised_) booted.Resolve();
    return booted;
}

}  // namespace OrvaneFramework
