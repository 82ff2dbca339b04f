#pragma once

#include <string_view>
#include <vector>

#include "core/app/Module.h"
#include "core/services/IResourcesManager.h"

namespace OrvaneFramework {

// The resources of the app, straight from the engine's resource loading.
class ResourcesManager : public Module, public virtual IResourcesManager {
public:
    static constexpr bool DefaultModule = true;

    using IResourcesManager::Load;
    using IResourcesManager::LoadAll;

    void* Load(std::string_view path, const ResourceKind& kind) override { return kind.load(path); }
    std::vector<void*> LoadAll(std::string_view folder, const ResourceKind& kind) override {
        return kind.loadAll(folder);
    }
};

}  // namespace OrvaneFramework
