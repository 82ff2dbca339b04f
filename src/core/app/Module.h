#pragma once

// The module bases. A module class derives from one of them and from its interface:
//
//     class ResourcesManager : public Module, public virtual IResourcesManager { ... };      // a plain object
//     class CoroutineTimer : public BehaviourModule, public virtual ITimer { ... };         // a scene component
//
// and registers itself (ModuleRegistry.h). The application hands it the application (SetUp, then the OnSetUp
// hook), creates and starts the modules its class depends on, and then starts it (Init): the start work is
// GetInitPromise, run once and kept as the start promise; OnInit runs once that promise has resolved.
//
// A start fails when GetInitPromise's promise is rejected, or when SetUp, GetInitPromise or an OnInit that runs at
// once (the start already resolved) throws. An OnInit that throws when the start resolves later goes to the engine
// log as an exception entry; the module still counts as started.

#include <memory>
#include <string_view>
#include <vector>

#include "core/app/IModule.h"
#include "core/app/ModuleConfig.h"
#include "platform/engine/Behaviour.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

struct ModuleClassType;
struct ModuleInterfaceType;

namespace detail {

// What Module and BehaviourModule share: the application, the configuration link and the start protocol (the
// start promise made once by GetInitPromise, OnInit once it resolved).
class ModuleBase : public virtual IModule {
public:
    ModuleBase& operator=(const ModuleBase&) = delete;

    void SetUp(IApp& app) final;
    IPromise<> Init() final;
    bool Initialized() const;
    // Empty before Init.
    IPromise<> InitPromise() const { return initPromise_; }
    void SetConfig(ModuleConfigLink configLink) { configLink_ = std::move(configLink); }
    const ModuleConfigLink& ConfigLink() const { return configLink_; }
    // The configuration asset as a T; nothing without a link, when the link has no value, or for another class.
    template <class T>
    T* GetModuleConfig() const {
        return configLink_.HasValue() ? dynamic_cast<T*>(configLink_.Value()) : nullptr;
    }

    // The declared dependencies' links, looked up afresh at each call.
    std::vector<const ModuleLink*> GetDependencies() override;

protected:
    ModuleBase() = default;
    // For configurable classes, which the factory builds from the configuration link.
    explicit ModuleBase(ModuleConfigLink configLink) : configLink_(std::move(configLink)) {}
    // A copy (of a template) keeps the configuration link and starts afresh.
    ModuleBase(const ModuleBase& other) : IModule(other), configLink_(other.configLink_) {}

    IApp* app() const { return app_; }

    virtual void OnSetUp(IApp& app) { (void)app; }
    virtual void OnInit() {}
    // The module's own start work; already resolved in the base.
    virtual IPromise<> GetInitPromise() { return Promise<>::Resolved(); }

private:
    IPromise<> initPromise_;
    IApp* app_ = nullptr;
    ModuleConfigLink configLink_;
    // Expires with the module, so that a late resolution of its start does not reach it.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

}  // namespace detail

// A module that is a plain object.
class Module : public detail::ModuleBase {
public:
    Module() = default;
    explicit Module(ModuleConfigLink configLink) : ModuleBase(std::move(configLink)) {}
    Module(const Module&) = delete;

    // The configuration asset's enableDebugLog when there is one, else EnableDebugLog.
    bool LogsEnabled() const;
    // To the engine log, only when LogsEnabled.
    void Log(std::string_view message) const;
    void LogError(std::string_view message) const;
    void LogWarning(std::string_view message) const;
    virtual bool EnableDebugLog() const { return false; }

    void Unload() override {}

    // The class's declared dependencies (UsesModule: its other used interfaces); nothing for no class.
    static std::vector<const ModuleInterfaceType*> GetDependenciesForType(const ModuleClassType* type);
    static std::vector<const ModuleInterfaceType*> GetOtherUsedModules(const ModuleClassType* type);
};

// A module that is a component of a scene object. Unload destroys its object.
class BehaviourModule : public Platform::Behaviour, public detail::ModuleBase {
public:
    void Unload() override;

protected:
    BehaviourModule() = default;
    BehaviourModule(const BehaviourModule& other) : Platform::Behaviour(other), ModuleBase(other) {}
};

// A behaviour module made of the other module components on its object and those of its active child objects. They
// are set up with it and started one after another; one that fails is skipped, and the composite's start never fails.
class CompositeModule : public BehaviourModule {
public:
    const std::vector<IModule*>& SubModules() const { return subModules_; }
    template <class T>
    std::vector<T*> GetSubmodules() const {
        std::vector<T*> found;
        for (IModule* module : subModules_) {
            if (auto* match = dynamic_cast<T*>(module)) found.push_back(match);
        }
        return found;
    }
    template <class T>
    T* GetSubmodule() const {
        for (IModule* module : subModules_) {
            if (auto* match = dynamic_cast<T*>(module)) return match;
        }
        return nullptr;
    }

protected:
    CompositeModule() = default;
    CompositeModule(const CompositeModule& other) : BehaviourModule(other) {}

    void OnSetUp(IApp& app) override;
    IPromise<> GetInitPromise() override;
    virtual void OnSubModuleInitialized(IModule* subModule) { (void)subModule; }

private:
    void StartSubModule(std::size_t index, Promise<> done);

    std::vector<IModule*> subModules_;
};

// A module that is not there yet: its start writes a warning and succeeds.
class DummyModule : public virtual IModule {
public:
    // Writes "Module <class> not implemented!" to the engine log.
    IPromise<> Init() override;
    void Unload() override {}
    std::vector<const ModuleLink*> GetDependencies() override { return {}; }
    void SetUp(IApp& app) override { (void)app; }
    // Resolved, without a line.
    IPromise<> InitModule() { return Promise<>::Resolved(); }
};

// A scene component whose hook runs once the application is ready (at once when it already is), counted from the
// component's first frame.
class AppListener : public Platform::Behaviour {
protected:
    AppListener() = default;
    AppListener(const AppListener& other) : Platform::Behaviour(other) {}

    virtual void OnAppInitialized() {}
    void Start() override;
};

}  // namespace OrvaneFramework
