/*
 * Resolves a link's stored names to registered classes and makes the module it describes, by
 * copying an object template or through a runtime factory that the links share. Names are resolved
 * on demand, and the last result is kept beside the name it came from, so the public name fields
 * may change between calls.
 */
#include "core/app/ModuleLink.h"

#include "core/app/Module.h"
#include "core/app/ModuleFactory.h"
#include "platform/engine/Object.h"

#include <functional>

namespace OrvaneFramework {

namespace {

RuntimeModuleFactory& SharedRuntimeFactory() {
    static RuntimeModuleFactory factory;
    return factory;
}

}  // namespace

ModuleLink::ModuleLink(const ModuleInterfaceType& interface) : interfaceType(interface.fullName) {}

ModuleLink::ModuleLink(const ModuleClassType* implementation, const ModuleInterfaceType& interface,
                       BehaviourModuleLink behaviour, ModuleConfigLink config)
    : implementationType(implementation ? implementation->fullName : std::string()),
      interfaceType(interface.fullName),
      behaviourLink(std::move(behaviour)),
      configLink(std::move(config)) {}

const ModuleClassType* ModuleLink::ImplementationType() const {
    if (implementationType.empty()) return nullptr;
    // A changed name forces a new lookup: after A is resolved, setting the field to B no longer
    // matches the kept entry. A failed lookup leaves a null type, so it is repeated on the next
    // call.
    if (!implementation_.type || implementation_.name != implementationType) {
        implementation_ = {implementationType, ModuleRegistry::FindClass(implementationType)};
    }
    return static_cast<const ModuleClassType*>(implementation_.type);
}

const ModuleInterfaceType* ModuleLink::InterfaceType() const {
    if (interfaceType.empty()) return nullptr;
    if (!interface_.type || interface_.name != interfaceType) {
        interface_ = {interfaceType, ModuleRegistry::FindInterface(interfaceType)};
    }
    return static_cast<const ModuleInterfaceType*>(interface_.type);
}

bool ModuleLink::IsAbsent() const {
    // The configuration link does not count: a link that has only that is still absent.
    return implementationType.empty() && interfaceType.empty() && behaviourLink.IsEmpty();
}

MadeModule ModuleLink::CreateModule(const ModuleInterfaceType* interface) const {
    const ModuleClassType* implementation = ImplementationType();
    const bool configurable = implementation && configLink.HasValue() && implementation->IsConfigurable();
    BehaviourModule* templateModule = behaviourLink.Value();
    // Searched on the template first, so a template without the interface is not copied at all.
    IModule* carried = templateModule && interface ? interface->findOn(*templateModule->gameObject()) : nullptr;
    if (!carried) return SharedRuntimeFactory().CreateModule(*this);

    Platform::GameObject* copy = Platform::Object::Instantiate(templateModule->gameObject());
    if (!copy) return {};
    Platform::Object::DontDestroyOnLoad(copy);
    copy->SetName(templateModule->gameObject()->name());
    // Decided by the class the link names; without a resolved implementationType the copy keeps
    // the configuration link of its template.
    if (configurable) {
        if (auto* module = copy->GetComponent<BehaviourModule>()) module->SetConfig(configLink);
    }
    // Looked up again on the copy, because carried points into the template.
    return MadeModule::Component(interface->findOn(*copy));
}

bool operator==(const ModuleLink& a, const ModuleLink& b) {
    return a.behaviourLink == b.behaviourLink && a.interfaceType == b.interfaceType &&
           a.implementationType == b.implementationType;
}

bool SameModuleLink(const ModuleLink* a, const ModuleLink* b) {
    static const ModuleLink missing;
    return *(a ? a : &missing) == *(b ? b : &missing);
}

std::size_t ModuleLink::GetHashCode() const {
    // Only what operator== compares may go in, or equal links could hash differently. The cast
    // keeps 32 bits without sign extension: -1 would become 4294967295.
    std::size_t hash = static_cast<std::uint32_t>(behaviourLink.GetHashCode());
    hash = hash * 31 + std::hash<std::string>{}(interfaceType);
    hash = hash * 31 + std::hash<std::string>{}(implementationType);
    return hash;
}

std::string ModuleLink::ToString() const {
    std::string text;
    // A name the registry does not know adds no part, so the text does not show it.
    if (const auto* interface = InterfaceType()) text += "Interface: " + interface->name;
    if (const auto* implementation = ImplementationType()) text += ", Implementation: " + implementation->name;
    if (const auto* config = configLink.Value()) text += ", Config: " + config->name();
    if (const auto* behaviour = behaviourLink.Value()) text += ", Behaviour: " + behaviour->name();
    return text.empty() ? "empty" : text;
}

}  // namespace OrvaneFramework
