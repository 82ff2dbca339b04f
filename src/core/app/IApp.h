#pragma once

// The application as modules see it: the boot object, the core services, creating modules and finding them.
//
//     ITimer* timer = app.Timer();                         // cached after the first successful lookup
//     auto* wallet = app.GetModule<IWalletManager>();      // the first created module that is one, or null
//
// Lookups by interface answer the first created module that implements it, started or not. The cached getters
// write an error line when there is none, and search again on the next call.

#include <span>
#include <string_view>

#include "core/app/IModule.h"
#include "core/app/ModuleLink.h"
#include "core/app/ModuleRegistry.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

class IBoot;
class ISerializator;
class IResourcesManager;
class ILocalizationManager;
class IServerTime;
class INetworkManager;
class ICoroutineManager;
class ITimer;
class IWindowsManager;

class IApp {
public:
    virtual ~IApp() = default;

    // Resolves once every manifest module has settled its start.
    virtual IPromise<> Ready() = 0;
    virtual IBoot* Boot() = 0;
    virtual ISerializator* Serializator() = 0;
    virtual IResourcesManager* ResourcesManager() = 0;
    virtual ILocalizationManager* Local() = 0;
    virtual IServerTime* ServerTime() = 0;
    virtual INetworkManager* Net() = 0;
    virtual ICoroutineManager* Coroutine() = 0;
    virtual ITimer* Timer() = 0;
    virtual IWindowsManager* WindowsManager() = 0;

    // Creates and starts the module of a link (null: a missing link), or answers the one made for an equal link.
    virtual IPromise<IModule*> CreateModule(const ModuleLink* moduleLink) = 0;
    // The module made for the link, as a T.
    template <class T>
    T* GetModule(const ModuleLink& moduleLink) {
        return dynamic_cast<T*>(FindModule(moduleLink));
    }
    // The cache when it is set; else the first module that is a T, kept in the cache; else an error line.
    template <class T>
    T* GetCachedModule(T*& cache) {
        if (cache) return cache;
        cache = GetModule<T>();
        if (!cache) ReportMissingModule(Platform::TypeName<T>());
        return cache;
    }
    template <class T>
    T* GetModule() {
        for (IModule* module : Modules()) {
            if (auto* match = dynamic_cast<T*>(module)) return match;
        }
        return nullptr;
    }
    template <class T>
    const ModuleLink* GetModuleLink() {
        return GetModuleLink(ModuleRegistry::Interface<T>());
    }
    // The factory's first link for the interface; null, with a warning, when it has none.
    virtual const ModuleLink* GetModuleLink(const ModuleInterfaceType& type) = 0;

    // The created modules, in creation order.
    virtual std::span<IModule* const> Modules() const = 0;
    // The module made for a link equal to this one, or null.
    virtual IModule* FindModule(const ModuleLink& moduleLink) = 0;

protected:
    virtual void ReportMissingModule(std::string_view typeName) = 0;
};

}  // namespace OrvaneFramework
