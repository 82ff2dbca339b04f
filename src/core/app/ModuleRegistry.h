#pragma once

// The registry of module classes: what the application knows of a module class without run-time reflection. Module
// links name classes by their full names ("OrvaneFramework::CoroutineTimer"), which the registry resolves; the
// factories make modules through it; the module bases read their class's declarations from it.
//
// Writing a module class:
//
//     // RateUsManager.h
//     class RateUsManager : public Module, public virtual IRateUsManager {
//     public:
//         using DependsOnModules = ModuleList<ILocalizationManager, ISerializator>;  // started before this one
//         using Configurable = RateUsConfig;             // hands it the slot's configuration asset
//         explicit RateUsManager(ModuleConfigLink config);   // plain configurable classes take their link
//         ...
//     };
//
//     // RateUsManager.cpp, at namespace scope, once:
//     TOWER_MODULE(RateUsManager, IRateUsManager)
//
// The macro names the class and every module interface it implements (each checked to be a base). Without that
// line the class is unknown: a manifest slot naming it is dropped without a word, so the app's registry test
// checks that every class the manifest names is registered.
//
// Declarations are members of the class, found by C++ name lookup, so a class inherits those of its nearest base
// that has them:
// - `using DependsOnModules = ModuleList<I...>;` the interfaces whose modules start first, in order;
// - `using Configurable = C;` the configuration class (a ModuleConfig); only such classes receive their link;
// - `using UsesModule = ModuleList<I...>;` other interfaces it uses (nothing reads them at run time);
// - `static constexpr bool DefaultModule = true;` the default implementation of a core interface;
// - `static constexpr bool DisallowCustomModuleBehaviours = true;` a marker, read by nothing at run time;
// - on an interface: `static constexpr std::string_view ModuleGroup = "Core Modules";`.
//
// How a class is made: a scene component (a BehaviourModule) is added to a new scene object; a plain class with
// Configurable is built from its ModuleConfigLink, any other from its default constructor.
//
// Filled during static initialisation (registry order: registration order), read on the main thread.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/app/Module.h"
#include "core/app/ModuleConfig.h"
#include "platform/base/TypeName.h"
#include "platform/engine/GameObject.h"

namespace OrvaneFramework {

// A module interface known to the registry.
struct ModuleInterfaceType {
    std::string fullName;
    std::string name;
    std::string moduleGroup;
    // The first component of the object that implements the interface, or null.
    IModule* (*findOn)(const Platform::GameObject& object) = nullptr;
    bool (*isImplementedBy)(const IModule& module) = nullptr;
};

// A module class known to the registry.
struct ModuleClassType {
    std::string fullName;
    std::string name;
    std::type_index type = typeid(void);
    std::vector<const ModuleInterfaceType*> interfaces;
    bool isBehaviourModule = false;
    bool isComponent = false;
    std::vector<const ModuleInterfaceType*> dependsOnModules;
    std::vector<const ModuleInterfaceType*> usesModules;
    // The Configurable class's name; empty when the class has none.
    std::string configType;
    bool defaultModule = false;
    bool disallowCustomModuleBehaviours = false;
    // The source file whose registration made the entry, so that a check can tell the program's own classes from
    // those a test registers.
    std::string_view registeredIn;

    // Null where the class cannot be made that way (all three for an abstract class).
    std::unique_ptr<IModule> (*construct)() = nullptr;
    std::unique_ptr<IModule> (*constructWithConfig)(const ModuleConfigLink& config) = nullptr;
    IModule* (*addComponent)(Platform::GameObject& object) = nullptr;

    bool IsConfigurable() const { return !configType.empty(); }
    bool Implements(const ModuleInterfaceType& interfaceType) const;
};

template <class... I>
struct ModuleList {
    static std::vector<const ModuleInterfaceType*> Types();
};

class ModuleRegistry {
public:
    // The entry of interface I, made on first use.
    template <class I>
    static const ModuleInterfaceType& Interface();

    // Registers C, implementing I...; answers true. `registeredIn` is the caller's source file.
    template <class C, class... I>
    static bool Register(const char* registeredIn = __builtin_FILE());

    // Resolution never fails with an error: unknown and empty names give nothing.
    static const ModuleClassType* FindClass(std::string_view fullName);
    static const ModuleInterfaceType* FindInterface(std::string_view fullName);
    // The registered class of a module object (its most derived class), or nothing.
    static const ModuleClassType* ClassOf(const IModule& module);
    template <class C>
    static const ModuleClassType* Class() {
        return FindType(typeid(C));
    }
    // Every class, in registry order.
    static std::span<const ModuleClassType* const> Classes();

private:
    static const ModuleInterfaceType* AddInterface(std::unique_ptr<ModuleInterfaceType> type);
    static void AddClass(std::unique_ptr<ModuleClassType> type);
    static const ModuleClassType* FindType(std::type_index type);
};

template <class... I>
std::vector<const ModuleInterfaceType*> ModuleList<I...>::Types() {
    return {&ModuleRegistry::Interface<I>()...};
}

template <class I>
const ModuleInterfaceType& ModuleRegistry::Interface() {
    static_assert(std::is_base_of_v<IModule, I>, "a module interface derives from IModule");
    static const ModuleInterfaceType* const type = AddInterface([] {
        auto made = std::make_unique<ModuleInterfaceType>();
        made->fullName = std::string(Platform::detail::RawTypeName<I>());
        made->name = Platform::TypeName<I>();
        if constexpr (requires { I::ModuleGroup; }) made->moduleGroup = std::string(I::ModuleGroup);
        made->findOn = [](const Platform::GameObject& object) -> IModule* {
            I* found = object.GetComponent<I>();
            return found;
        };
        made->isImplementedBy = [](const IModule& module) { return dynamic_cast<const I*>(&module) != nullptr; };
        return made;
    }());
    return *type;
}

template <class C, class... I>
bool ModuleRegistry::Register(const char* registeredIn) {
    static_assert(std::is_base_of_v<IModule, C>, "a module class implements IModule");
    static_assert((std::is_base_of_v<I, C> && ...), "a module class implements the interfaces it registers");
    auto type = std::make_unique<ModuleClassType>();
    type->fullName = std::string(Platform::detail::RawTypeName<C>());
    type->name = Platform::TypeName<C>();
    type->type = typeid(C);
    type->registeredIn = registeredIn;
    type->interfaces = {&Interface<I>()...};
    type->isBehaviourModule = std::is_base_of_v<BehaviourModule, C>;
    type->isComponent = std::is_base_of_v<Platform::Component, C>;
    if constexpr (requires { typename C::DependsOnModules; }) type->dependsOnModules = C::DependsOnModules::Types();
    if constexpr (requires { typename C::UsesModule; }) type->usesModules = C::UsesModule::Types();
    if constexpr (requires { typename C::Configurable; }) {
        static_assert(std::is_base_of_v<ModuleConfig, typename C::Configurable>,
                      "a configuration class derives from ModuleConfig");
        type->configType = Platform::TypeName<typename C::Configurable>();
    }
    if constexpr (requires { C::DefaultModule; }) type->defaultModule = C::DefaultModule;
    if constexpr (requires { C::DisallowCustomModuleBehaviours; }) {
        type->disallowCustomModuleBehaviours = C::DisallowCustomModuleBehaviours;
    }
    if constexpr (!std::is_abstract_v<C>) {
        if constexpr (std::is_base_of_v<Platform::Component, C>) {
            type->addComponent = [](Platform::GameObject& object) -> IModule* { return object.AddComponent<C>(); };
        } else {
            if constexpr (std::is_default_constructible_v<C>) {
                type->construct = []() -> std::unique_ptr<IModule> { return std::make_unique<C>(); };
            }
            if constexpr (std::is_constructible_v<C, const ModuleConfigLink&>) {
                type->constructWithConfig = [](const ModuleConfigLink& config) -> std::unique_ptr<IModule> {
                    return std::make_unique<C>(config);
                };
            }
        }
    }
    AddClass(std::move(type));
    return true;
}

}  // namespace OrvaneFramework

#define TOWER_MODULE_JOIN2(a, b) a##b
#define TOWER_MODULE_JOIN(a, b) TOWER_MODULE_JOIN2(a, b)
// Registers a module class with the module interfaces it implements; once, at namespace scope of its .cpp file.
#define TOWER_MODULE(Class, ...)                                                         \
    namespace {                                                                          \
    [[maybe_unused]] const bool TOWER_MODULE_JOIN(towerModule, __LINE__) =               \
        ::OrvaneFramework::ModuleRegistry::Register<Class __VA_OPT__(, ) __VA_ARGS__>(); \
    }
