#pragma once

// A module link: which module interface a module serves, which class implements it, and optionally which object
// template to copy and which configuration asset to hand it. The manifest's slots are module links:
//
//     "timer": {
//         "implementationType": "OrvaneFramework::CoroutineTimer",
//         "interfaceType": "OrvaneFramework::ITimer",
//         "behaviourLink": {"Path": "null"},
//         "configLink": {"Path": "null"}
//     }
//
// Class names are the registry's full names (ModuleRegistry.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/app/IModule.h"
#include "core/app/Link.h"
#include "core/app/ModuleConfig.h"
#include "core/app/ModuleRegistry.h"
#include "platform/json/Json.h"

namespace OrvaneFramework {

// A link to an object template whose root carries a behaviour module.
class BehaviourModuleLink : public LinkTo<BehaviourModule> {
public:
    using LinkTo::LinkTo;
};

// What a factory made: a plain module that it hands over, or a behaviour module, which its scene object owns.
class MadeModule {
public:
    MadeModule() = default;
    MadeModule(std::unique_ptr<IModule> plain) : owned_(std::move(plain)), module_(owned_.get()) {}  // NOLINT
    static MadeModule Component(IModule* component) {
        MadeModule made;
        made.module_ = component;
        return made;
    }

    IModule* get() const noexcept { return module_; }
    explicit operator bool() const noexcept { return module_ != nullptr; }
    // The plain module's ownership; nothing for a behaviour module.
    std::unique_ptr<IModule> ReleaseOwned() { return std::move(owned_); }

private:
    std::unique_ptr<IModule> owned_;
    IModule* module_ = nullptr;
};

class ModuleLink {
public:
    // Full class names; empty when the link leaves it open.
    std::string implementationType;
    std::string interfaceType;
    BehaviourModuleLink behaviourLink;
    ModuleConfigLink configLink;

    ModuleLink() = default;
    explicit ModuleLink(const ModuleInterfaceType& interface);
    ModuleLink(const ModuleClassType* implementation, const ModuleInterfaceType& interface,
               BehaviourModuleLink behaviour = {}, ModuleConfigLink config = {});
    template <class I>
    static ModuleLink Create(const ModuleClassType* implementation = nullptr, BehaviourModuleLink behaviour = {},
                             ModuleConfigLink config = {});

    // The registry's classes for the two names; nothing for an empty or unknown name.
    const ModuleClassType* ImplementationType() const;
    const ModuleInterfaceType* InterfaceType() const;
    bool HasImplementation() const { return ImplementationType() != nullptr; }
    const BehaviourModuleLink& BehaviourLink() const { return behaviourLink; }
    const ModuleConfigLink& ConfigLink() const { return configLink; }

    // Names no interface, no implementation and no template: it counts as missing.
    bool IsAbsent() const;
    // A copy of the template when it loads and carries the interface, else the runtime factory's module.
    MadeModule CreateModule(const ModuleInterfaceType* interface) const;
    MadeModule CreateModule() const { return CreateModule(InterfaceType()); }
    // The application's module for this link, kept after the first find for the rest of the application's run.
    template <class T>
    T* GetModule() const;

    // Equal templates and equal class names; configuration links are not compared.
    friend bool operator==(const ModuleLink& a, const ModuleLink& b);
    std::size_t GetHashCode() const;
    // "Interface: X, Implementation: Y, Config: Z, Behaviour: W", each part only when it resolves or loads (the
    // first without the leading comma, the others with it, whatever comes before); "empty" with no part.
    std::string ToString() const;

private:
    // The classes last resolved, with the names they were resolved from.
    struct Resolved {
        std::string name;
        const void* type = nullptr;
    };
    mutable Resolved implementation_, interface_;
    mutable IModule* module_ = nullptr;
    // The application run (App<>::Run) that module_ was found in.
    mutable std::uint64_t moduleRun_ = 0;
};
BOOST_DESCRIBE_STRUCT(ModuleLink, (), (implementationType, interfaceType, behaviourLink, configLink))

// Two links, either possibly missing (null): a missing link equals an absent one.
bool SameModuleLink(const ModuleLink* a, const ModuleLink* b);

template <class I>
ModuleLink ModuleLink::Create(const ModuleClassType* implementation, BehaviourModuleLink behaviour,
                              ModuleConfigLink config) {
    return ModuleLink(implementation, ModuleRegistry::Interface<I>(), std::move(behaviour), std::move(config));
}

}  // namespace OrvaneFramework
