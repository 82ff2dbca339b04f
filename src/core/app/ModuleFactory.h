#pragma once

// Where the application's module links come from and how modules are made from them: the manifest
// (BaseModuleManifest), with the runtime factory behind it for links whose template cannot serve.

#include <string_view>
#include <vector>

#include "core/app/ModuleLink.h"
#include "core/app/ModuleRegistry.h"
#include "platform/engine/Assets.h"

namespace OrvaneFramework {

class IModuleFactory {
public:
    virtual ~IModuleFactory() = default;
    // Nothing when the module cannot be made.
    virtual MadeModule CreateModule(const ModuleLink& moduleLink) = 0;
    // In order; the pointers stay valid while the factory lives.
    virtual std::vector<const ModuleLink*> GetModuleLinks() = 0;
};

// Makes modules of registered classes: a behaviour module on a new scene object named after its class and kept
// across scene loads, a plain one with its constructor. Links that leave the class open are served by the first
// class of the registry that implements their interface.
class RuntimeModuleFactory : public IModuleFactory {
public:
    RuntimeModuleFactory();

    // The registry's classes, in registry order; filled by the first factory.
    static void CacheTypes();
    static const std::vector<const ModuleClassType*>& DefinedTypes();

    MadeModule CreateModule(const ModuleLink& moduleLink) override;
    // Always empty.
    std::vector<const ModuleLink*> GetModuleLinks() override { return {}; }

    MadeModule CreateAnyImplementation(const ModuleInterfaceType& interface, const ModuleConfigLink& configLink);
    // The first behaviour class that implements the interface, made as a module of its own.
    MadeModule FindBehaviourImplementation(const ModuleInterfaceType& interface);
    // The first plain class that implements the interface and can be built; failures are skipped silently.
    MadeModule FindPureImplementation(const ModuleInterfaceType& interface, const ModuleConfigLink& configLink);
    static bool IsConfigurable(const ModuleClassType* type) { return type && type->IsConfigurable(); }
    static const ModuleClassType* FindDefaultModuleImplementation(const ModuleInterfaceType& interface);
};

// A slot of a manifest: its field name, its link, and the interface its field stands for.
struct ModuleSlot {
    std::string_view name;
    const ModuleLink* link = nullptr;
    const ModuleInterfaceType* interfaceFilter = nullptr;
};

// A manifest: a configuration asset whose slots are module links, in a fixed order. A concrete manifest declares
// its slots as ModuleLink fields (their JSON keys) and lists them, each with its interface, in Slots().
class BaseModuleManifest : public Platform::ScriptableObject, public IModuleFactory {
public:
    // The slots in order, without those whose link is absent or whose class does not resolve.
    std::vector<ModuleSlot> GetModuleFields() const;
    std::vector<const ModuleLink*> GetModuleLinks() override;
    // The first listed slot that stands for T.
    template <class T>
    const ModuleLink* FindModuleLink() const {
        return FindModuleLink(ModuleRegistry::Interface<T>());
    }
    const ModuleLink* FindModuleLink(const ModuleInterfaceType& interface) const;
    // The link's own way first, then the runtime factory; nothing (with an error line) when neither makes one.
    MadeModule CreateModule(const ModuleLink& moduleLink) override;

protected:
    BaseModuleManifest() = default;
    BaseModuleManifest(const BaseModuleManifest&) = default;
    // Every slot, in declaration order.
    virtual std::vector<ModuleSlot> Slots() const = 0;

private:
    RuntimeModuleFactory runtimeModuleFactory_;
};

// A link to a manifest asset.
class ModuleManifestLink : public LinkTo<BaseModuleManifest> {
public:
    using LinkTo::LinkTo;
};

}  // namespace OrvaneFramework
