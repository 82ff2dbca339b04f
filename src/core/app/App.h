#pragma once

// The application: it creates the modules that the manifest names, wires their dependencies, starts them, and
// then answers lookups. One application exists per process, made by the boot object (AppBoot.h):
//
//     class GameApp : public App<GameApp> {
//     public:
//         IWalletManager* Wallet() { return GetCachedModule(wallet); }
//     private:
//         IWalletManager* wallet = nullptr;
//     };
//     App<GameApp>::Create(boot, logger, manifest, debugMode).Done([] { ... });   // the ready promise
//     App<>::WaitForState(AppState::ModulesInitialized, [] { ... });
//
// Start-up: the core modules first (ITimer, ISerializator, IServerTime, ILocalizationManager, each from the
// manifest's link for it), then every manifest link in order. Creating a module sets it up, lists it, creates and
// starts the modules its class depends on (reusing those that exist), then starts it; once every manifest module
// has settled its start, succeeded or failed, the ready promise resolves and the state becomes ModulesInitialized.
// No failure of one module stops the others: each is a log line through the application's logger, and a module
// waits for each dependency to settle either way. A dependency that is itself still being created further up the
// chain (a cycle, of any length) is not waited for.
//
// Process-wide values (State, Core, InitPromise, the waiting actions) live in App<>; ResetStatics forgets them
// and every application, for tests. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <boost/describe/enum.hpp>

#include "core/app/IApp.h"
#include "core/app/ILogger.h"
#include "core/app/ModuleFactory.h"
#include "core/services/ICoroutineManager.h"
#include "core/services/ILocalizationManager.h"
#include "core/services/INetworkManager.h"
#include "core/services/IResourcesManager.h"
#include "core/services/ISerializator.h"
#include "core/services/IServerTime.h"
#include "core/services/ITimer.h"
#include "core/services/IWindowsManager.h"
#include "platform/base/Exception.h"
#include "platform/base/TypeName.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

class IBoot;

enum class AppState : std::int32_t { Loading = 0, CoreModulesInitialized = 1, ModulesInitialized = 2 };
BOOST_DESCRIBE_ENUM(AppState, Loading, CoreModulesInitialized, ModulesInitialized)

template <class M = void>
class App;

template <>
class App<void> : public IApp {
public:
    // Loading before any application exists.
    static AppState State();
    // The current application; null before Create and after Unload.
    static IApp* Core();
    // The ready promise of the current (or the next) application.
    static IPromise<> InitPromise();
    static bool Initialized();
    // Changes whenever an application is made and when it ends, so that what was found in one run is not taken for
    // the next.
    static std::uint64_t Run();
    // Runs the action at once when State has reached `state`, else when SetState sets exactly that state.
    static void WaitForState(AppState state, std::function<void()> action);
    // Sets State, then runs the actions waiting for it in order, each guarded (an exception goes to the engine
    // log as an exception entry and the next runs).
    static void SetState(AppState state);
    // Ends every application without unloading its modules and forgets the process-wide values: for tests.
    static void ResetStatics();

    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    using IApp::GetModule;
    using IApp::GetModuleLink;

    IPromise<> Ready() override { return InitPromise(); }
    IBoot* Boot() override { return boot_; }
    ISerializator* Serializator() override { return GetCachedModule(serializator_); }
    IResourcesManager* ResourcesManager() override { return GetCachedModule(resourcesManager_); }
    ILocalizationManager* Local() override { return GetCachedModule(localizationManager_); }
    IServerTime* ServerTime() override { return GetCachedModule(serverTimeManager_); }
    INetworkManager* Net() override { return GetCachedModule(networkManager_); }
    ICoroutineManager* Coroutine() override { return GetCachedModule(coroutine_); }
    ITimer* Timer() override { return GetCachedModule(timer_); }
    IWindowsManager* WindowsManager() override { return GetCachedModule(windowsManager_); }

    // The start-up; only the first call acts, every call answers InitPromise. The logger and the factory outlive
    // the application.
    IPromise<> Init(IBoot* boot, ILogger& logger, IModuleFactory& moduleFactory, bool debugMode);
    IPromise<IModule*> CreateModule(const ModuleLink* moduleLink) override;
    const ModuleLink* GetModuleLink(const ModuleInterfaceType& type) override;
    std::span<IModule* const> Modules() const override { return modules_; }
    IModule* FindModule(const ModuleLink& moduleLink) override;
    // The entry made for a link with the same implementation and interface classes: its start promise and module.
    bool HasModule(const ModuleLink* moduleLink, IPromise<>* entryPromise = nullptr, IModule** module = nullptr);

protected:
    App();

    // Runs right after the state becomes ModulesInitialized.
    virtual void OnInit() {}
    void ReportMissingModule(std::string_view typeName) override;
    // The first half of Unload: every module's Unload in creation order, then the pools.
    void UnloadModules();
    // The second half, once the application is gone: no Core, and a new pending ready promise.
    static void EndApplication();

private:
    struct Entry;

    IPromise<> InitModules();
    Entry* FindEntry(const ModuleLink& moduleLink);
    void StartModule(IModule* module, const ModuleLink& moduleLink, Promise<> entry, Promise<IModule*> result);
    std::string ModuleName(IModule* module, const ModuleLink& link) const;

    ISerializator* serializator_ = nullptr;
    IResourcesManager* resourcesManager_ = nullptr;
    ILocalizationManager* localizationManager_ = nullptr;
    IServerTime* serverTimeManager_ = nullptr;
    INetworkManager* networkManager_ = nullptr;
    ICoroutineManager* coroutine_ = nullptr;
    ITimer* timer_ = nullptr;
    IWindowsManager* windowsManager_ = nullptr;
    IModuleFactory* moduleFactory_ = nullptr;
    IBoot* boot_ = nullptr;
    ILogger* logger_ = nullptr;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<IModule*> modules_;
    // The modules whose creation is under way, innermost last.
    std::vector<IModule*> creating_;
    bool initialializingStarted_ = false;
    bool debugMode_ = false;
    // Callbacks that outlive the application find it expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

namespace detail {
// The reset of each application class's instance, for App<>::ResetStatics.
void AddAppReset(void (*reset)());
}  // namespace detail

// The base of the concrete application class M.
template <class M>
class App : public App<void> {
public:
    // Makes the one M and starts it; when it exists, answers InitPromise and does nothing else.
    static IPromise<> Create(IBoot* boot, ILogger& logger, IModuleFactory& moduleFactory, bool debugMode) {
        auto& main = Instance();
        if (main) return InitPromise();
        static const bool resettable = (detail::AddAppReset([] { Instance().reset(); }), true);
        (void)resettable;
        main = std::make_unique<M>();
        return main->Init(boot, logger, moduleFactory, debugMode);
    }
    // InvalidOperationException before Create.
    static M& Main() {
        if (!Instance()) {
            const std::string& name = Platform::TypeName<M>();
            throw Platform::InvalidOperationException(name + " is not created. Call " + name + ".Create() first!");
        }
        return *Instance();
    }
    // Unloads every module in creation order, disposes the pools, ends the application and makes a new pending
    // ready promise. State and the waiting actions stay as they are.
    static void Unload() {
        auto& main = Instance();
        if (!main) return;
        main->UnloadModules();
        main.reset();
        App<>::EndApplication();
    }

protected:
    App() = default;

private:
    // Never destroyed: an application left at exit outlives the promise pools.
    static std::unique_ptr<M>& Instance() {
        static auto* const main = new std::unique_ptr<M>();
        return *main;
    }
};

template <class T>
T* ModuleLink::GetModule() const {
    const std::uint64_t run = App<>::Run();
    if (!module_ || moduleRun_ != run) {
        IApp* core = App<>::Core();
        module_ = core ? core->FindModule(*this) : nullptr;
        moduleRun_ = run;
    }
    return dynamic_cast<T*>(module_);
}

}  // namespace OrvaneFramework
