#pragma once

// The resources that ship with the app, by path relative to the resource folder and without extension
// (platform/engine/Resources.h says what a path can give):
//
//     auto* config = resources.Load<RateUsConfig>("Configs/RateUsConfig");
//     std::vector<Window*> windows;
//     resources.LoadAll("Windows", windows);             // the Window on the root of every template there
//
// A missing resource is null and a missing folder gives an empty list; the promise forms are already resolved
// and never rejected. Main thread only.

#include <string_view>
#include <vector>

#include "core/app/IModule.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

// A kind of resource handed over at run time: how the engine finds resources of it.
struct ResourceKind {
    // The resource of the kind at the path, or null.
    void* (*load)(std::string_view path) = nullptr;
    // Every resource of the kind in the folder, in the engine's order.
    std::vector<void*> (*loadAll)(std::string_view folder) = nullptr;

    template <class T>
    static const ResourceKind& Of() {
        static const ResourceKind kind{
            [](std::string_view path) -> void* { return Platform::Resources::Load<T>(path); },
            [](std::string_view folder) {
                std::vector<void*> found;
                for (T* resource : Platform::Resources::LoadAll<T>(folder)) found.push_back(resource);
                return found;
            }};
        return kind;
    }
};

class IResourcesManager : public virtual IModule {
public:
    static constexpr std::string_view ModuleGroup = "Core Modules";

    // The resource of the kind at the path, or null.
    virtual void* Load(std::string_view path, const ResourceKind& kind) = 0;
    // Every resource of the kind in the folder, in the engine's order.
    virtual std::vector<void*> LoadAll(std::string_view folder, const ResourceKind& kind) = 0;

    template <class T>
    T* Load(std::string_view path) {
        return static_cast<T*>(Load(path, ResourceKind::Of<T>()));
    }
    // A resource of any kind.
    Platform::Object* Load(std::string_view path) { return Load<Platform::Object>(path); }
    // Empties `values`, then appends the folder's resources of the kind.
    template <class T>
    void LoadAll(std::string_view folder, std::vector<T*>& values) {
        values.clear();
        for (void* resource : LoadAll(folder, ResourceKind::Of<T>())) values.push_back(static_cast<T*>(resource));
    }
    template <class T>
    bool Exists(std::string_view path) {
        return Load<T>(path) != nullptr;
    }
    template <class T>
    IPromise<T*> LoadAsync(std::string_view path) {
        return Promise<T*>::Resolved(Load<T>(path));
    }
    template <class T>
    IPromise<std::vector<T*>> LoadAllAsync(std::string_view path) {
        std::vector<T*> values;
        LoadAll(path, values);
        return Promise<std::vector<T*>>::Resolved(std::move(values));
    }
};

}  // namespace OrvaneFramework
