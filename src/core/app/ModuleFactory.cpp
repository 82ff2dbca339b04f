/*
 * Turns module links into live modules: a link that names a known class gets that class, and one
 * that names only an interface gets the first suitable registered class, scene components before
 * plain ones. A manifest asks the link itself first and its runtime factory second, and logs an
 * error when both give nothing. The factories share one list of classes filled from the registry,
 * and its order decides which candidate wins.
 */
#include "core/app/ModuleFactory.h"

#include "core/app/Module.h"
#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

namespace OrvaneFramework {

namespace {

std::vector<const ModuleClassType*>& Types() {
    static std::vector<const ModuleClassType*> types;
    return types;
}

bool Configurable(const ModuleClassType& type, const ModuleConfigLink& configLink) {
    return type.IsConfigurable() && configLink.HasValue();
}

// A plain class built as the factory builds it; a failure goes to the engine log when `report` is set.
MadeModule Construct(const ModuleClassType& type, const ModuleConfigLink& configLink, bool configurable, bool report) {
    try {
        auto* const maker = configurable ? type.constructWithConfig : nullptr;
        if (configurable && maker) return MadeModule(maker(configLink));
        if (!configurable && type.construct) return MadeModule(type.construct());
        // Thrown inside the try so that a missing constructor and a constructor that throws end
        // the same way: logged if asked for, with an empty result.
        throw Platform::InvalidOperationException(
            configurable ? "No constructor taking a ModuleConfigLink defined for type " + type.name
                         : "No parameterless constructor defined for type " + type.name);
    } catch (...) {
        if (report) Platform::Debug::LogException(std::current_exception());
        return {};
    }
}

MadeModule AddToNewObject(const ModuleClassType& type, const ModuleConfigLink& configLink, bool configurable) {
    // Checked before the object is created, so a class that cannot be added leaves no empty object
    // behind.
    if (!type.addComponent) {
        Platform::Debug::LogException(Platform::MakeError<Platform::InvalidOperationException>(
            "Cannot add a component of the abstract class " + type.name));
        return {};
    }
    Platform::GameObject* object = Platform::GameObject::Create(type.name);
    Platform::Object::DontDestroyOnLoad(object);
    IModule* module = type.addComponent(*object);
    // addComponent takes no configuration, so the link is set afterwards and the component's
    // constructor cannot read it.
    if (configurable) {
        if (auto* behaviour = dynamic_cast<BehaviourModule*>(module)) behaviour->SetConfig(configLink);
    }
    return MadeModule::Component(module);
}

}  // namespace

RuntimeModuleFactory::RuntimeModuleFactory() { CacheTypes(); }

void RuntimeModuleFactory::CacheTypes() {
    auto& types = Types();
    // Nothing refreshes a filled list, so classes registered later stay unseen; while the list is
    // empty, the next call tries again.
    if (!types.empty()) return;
    const auto classes = ModuleRegistry::Classes();
    types.assign(classes.begin(), classes.end());
}

const std::vector<const ModuleClassType*>& RuntimeModuleFactory::DefinedTypes() {
    CacheTypes();
    return Types();
}

MadeModule RuntimeModuleFactory::CreateModule(const ModuleLink& moduleLink) {
    // An empty or unknown class name falls through to the interface search. A known class that
    // cannot be built does not, and the result is empty.
    if (const ModuleClassType* type = moduleLink.ImplementationType()) {
        const bool configurable = Configurable(*type, moduleLink.configLink);
        if (type->isBehaviourModule) return AddToNewObject(*type, moduleLink.configLink, configurable);
        return Construct(*type, moduleLink.configLink, configurable, true);
    }
    if (const ModuleInterfaceType* interface = moduleLink.InterfaceType()) {
        return CreateAnyImplementation(*interface, moduleLink.configLink);
    }
    return {};
}

MadeModule RuntimeModuleFactory::CreateAnyImplementation(const ModuleInterfaceType& interface,
                                                         const ModuleConfigLink& configLink) {
    MadeModule made = FindBehaviourImplementation(interface);
    if (!made) return FindPureImplementation(interface, configLink);
    // FindBehaviourImplementation makes its module without a configuration, so the link is handed
    // over here; the plain route passes it to the constructor.
    if (const auto* type = ModuleRegistry::ClassOf(*made.get()); IsConfigurable(type)) {
        if (auto* behaviour = dynamic_cast<BehaviourModule*>(made.get())) behaviour->SetConfig(configLink);
        if (auto* plain = dynamic_cast<Module*>(made.get())) plain->SetConfig(configLink);
    }
    return made;
}

MadeModule RuntimeModuleFactory::FindBehaviourImplementation(const ModuleInterfaceType& interface) {
    for (const ModuleClassType* type : DefinedTypes()) {
        if (type->Implements(interface) && type->isComponent) {
            // The link names the class, which keeps CreateModule off the interface search that led
            // here. Only the first match is tried; if it cannot be made, CreateAnyImplementation
            // moves on to the plain classes.
            return CreateModule(ModuleLink(type, interface));
        }
    }
    return {};
}

MadeModule RuntimeModuleFactory::FindPureImplementation(const ModuleInterfaceType& interface,
                                                        const ModuleConfigLink& configLink) {
    for (const ModuleClassType* type : DefinedTypes()) {
        if (!type->Implements(interface) || type->isComponent) continue;
        // A configurable class gets the configuration constructor even when the link has no value.
        // If the first of three candidates throws, the second is tried.
        if (MadeModule made = Construct(*type, configLink, type->IsConfigurable(), false)) return made;
    }
    return {};
}

const ModuleClassType* RuntimeModuleFactory::FindDefaultModuleImplementation(const ModuleInterfaceType& interface) {
    for (const ModuleClassType* type : DefinedTypes()) {
        if (type->Implements(interface) && type->defaultModule) return type;
    }
    return nullptr;
}

std::vector<ModuleSlot> BaseModuleManifest::GetModuleFields() const {
    std::vector<ModuleSlot> fields;
    for (const ModuleSlot& slot : Slots()) {
        // A slot that names only an interface is left out too, since HasImplementation needs a
        // resolved class.
        if (!slot.link || slot.link->IsAbsent() || !slot.link->HasImplementation()) continue;
        fields.push_back(slot);
    }
    return fields;
}

std::vector<const ModuleLink*> BaseModuleManifest::GetModuleLinks() {
    std::vector<const ModuleLink*> links;
    for (const ModuleSlot& slot : GetModuleFields()) links.push_back(slot.link);
    return links;
}

const ModuleLink* BaseModuleManifest::FindModuleLink(const ModuleInterfaceType& interface) const {
    for (const ModuleSlot& slot : GetModuleFields()) {
        // Compared by address, so the argument must be the same interface object that the slot
        // refers to, not an equal copy.
        if (slot.interfaceFilter == &interface) return slot.link;
    }
    return nullptr;
}

MadeModule BaseModuleManifest::CreateModule(const ModuleLink& moduleLink) {
    if (!moduleLink.IsAbsent()) {
        if (MadeModule made = moduleLink.CreateModule(moduleLink.InterfaceType())) return made;
    }
    if (MadeModule made = runtimeModuleFactory_.CreateModule(moduleLink)) return made;
    Platform::Debug::LogError(
        Platform::Format("Cannot find any implementation of type <b>{0}</b>!", moduleLink.ToString()));
    return {};
}

}  // namespace OrvaneFramework
