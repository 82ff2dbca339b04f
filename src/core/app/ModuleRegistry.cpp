/*
 * Holds the tables behind the header's templates and answers lookups in them. Entries are owned by
 * vectors of unique_ptr, while the maps and the ordered class list hold plain pointers to the same
 * objects. No entry is removed, so a pointer handed out stays good until the tables themselves are
 * destroyed.
 */
#include "core/app/ModuleRegistry.h"

#include <algorithm>
#include <unordered_map>

namespace OrvaneFramework {

namespace {

struct Tables {
    std::vector<std::unique_ptr<ModuleInterfaceType>> interfaces;
    std::unordered_map<std::string, const ModuleInterfaceType*> interfacesByName;
    std::vector<std::unique_ptr<ModuleClassType>> owned;
    std::vector<const ModuleClassType*> classes;
    std::unordered_map<std::string, const ModuleClassType*> classesByName;
    std::unordered_map<std::type_index, const ModuleClassType*> classesByType;
};

Tables& Registry() {
    // Built on the first call, so a registration running in another source file's static
    // initialiser finds the tables ready, whatever the order of initialisation.
    static Tables tables;
    return tables;
}

}  // namespace

bool ModuleClassType::Implements(const ModuleInterfaceType& interfaceType) const {
    // Compares addresses, not names, so the argument must be the registry's own entry, not a copy.
    return std::find(interfaces.begin(), interfaces.end(), &interfaceType) != interfaces.end();
}

const ModuleInterfaceType* ModuleRegistry::AddInterface(std::unique_ptr<ModuleInterfaceType> type) {
    auto& tables = Registry();
    const ModuleInterfaceType* added = type.get();
    tables.interfacesByName.emplace(type->fullName, added);
    tables.interfaces.push_back(std::move(type));
    return added;
}

void ModuleRegistry::AddClass(std::unique_ptr<ModuleClassType> type) {
    auto& tables = Registry();
    // The first class under a full name wins; a later one is destroyed on return and reaches no
    // table.
    if (!tables.classesByName.emplace(type->fullName, type.get()).second) return;
    tables.classesByType.emplace(type->type, type.get());
    tables.classes.push_back(type.get());
    tables.owned.push_back(std::move(type));
}

const ModuleClassType* ModuleRegistry::FindClass(std::string_view fullName) {
    const auto& byName = Registry().classesByName;
    const auto it = byName.find(std::string(fullName));
    return it == byName.end() ? nullptr : it->second;
}

const ModuleInterfaceType* ModuleRegistry::FindInterface(std::string_view fullName) {
    const auto& byName = Registry().interfacesByName;
    const auto it = byName.find(std::string(fullName));
    return it == byName.end() ? nullptr : it->second;
}

const ModuleClassType* ModuleRegistry::FindType(std::type_index type) {
    const auto& byType = Registry().classesByType;
    const auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

// Looks up the exact run-time type: an unregistered subclass of a registered class gives null.
const ModuleClassType* ModuleRegistry::ClassOf(const IModule& module) { return FindType(typeid(module)); }

std::span<const ModuleClassType* const> ModuleRegistry::Classes() { return Registry().classes; }

}  // namespace OrvaneFramework
