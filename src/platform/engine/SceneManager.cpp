/*
 * Keeps the named scene builders and the list of loaded scenes. Requests to load or unload are
 * checked, queued and answered with an operation; ProcessSceneOperations later carries them out in
 * order and marks each one done. A Scene is only a handle that is looked up again on each call, so
 * one that outlives its scene reads as invalid or empty. The kept scene stands apart from the
 * list, and loading or unloading leaves its objects alone.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>
#include <map>

#include "platform/engine/detail/EngineCore.h"

namespace Platform {

namespace {

std::map<std::string, SceneManager::Builder, std::less<>>& Builders() {
    static std::map<std::string, SceneManager::Builder, std::less<>> builders;
    return builders;
}

// Reports an unknown name at the time of the request, where the caller can still be told by an
// empty operation.
bool CheckRegistered(std::string_view name) {
    if (SceneManager::IsRegistered(name)) return true;
    Debug::LogError("Scene '" + std::string(name) + "' cannot be loaded: no scene of that name");
    return false;
}

}  // namespace

// Zero is the handle of an empty Scene and is ruled out before any lookup, here and in the methods
// below.
bool Scene::IsValid() const { return handle_ != 0 && detail::Core().FindScene(handle_) != nullptr; }

std::string Scene::name() const {
    const auto* scene = handle_ ? detail::Core().FindScene(handle_) : nullptr;
    return scene ? scene->name : std::string();
}

int Scene::rootCount() const {
    const auto* scene = handle_ ? detail::Core().FindScene(handle_) : nullptr;
    return scene ? static_cast<int>(scene->roots.size()) : 0;
}

// A snapshot of plain pointers; the scene goes on owning the objects, so they must not be deleted
// or kept beyond its life.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    if (const auto* scene = handle_ ? detail::Core().FindScene(handle_) : nullptr) {
        for (const auto& root : scene->roots) roots.push_back(root.get());
    }
    return roots;
}

// The first builder of a name stays; a second one is dropped and the answer is false.
bool SceneManager::Register(std::string name, Builder builder) {
    return Builders().emplace(std::move(name), std::move(builder)).second;
}

void SceneManager::Unregister(std::string_view name) {
    // Found first and erased by iterator, since erasing by key would need a std::string.
    const auto it = Builders().find(name);
    if (it != Builders().end()) Builders().erase(it);
}

bool SceneManager::IsRegistered(std::string_view name) { return Builders().find(name) != Builders().end(); }

// Drops the operation, not the request: the load is still queued, and the old scene is still there
// when this returns.
void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) { LoadSceneAsync(name, mode); }

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!CheckRegistered(name)) return {};
    auto state = EngineAccess::NewOperationState();
    using Kind = detail::SceneOperation::Kind;
    detail::Core().QueueSceneOperation(
        {mode == LoadSceneMode::Single ? Kind::Load : Kind::LoadAdditive, std::string(name), state, {}});
    return EngineAccess::MakeOperation(state);
}

// The checks describe the moment of the request and are repeated when the operation runs. With two
// scenes loaded, unloading both passes here twice; the first goes, and the second stays as the
// last one left.
AsyncOperation SceneManager::UnloadSceneAsync(std::string_view name) {
    auto& core = detail::Core();
    if (!core.FindSceneByName(name)) {
        Debug::LogError("Scene '" + std::string(name) + "' cannot be unloaded: it is not loaded");
        return {};
    }
    if (core.scenes.size() < 2) {
        Debug::LogError("Scene '" + std::string(name) + "' cannot be unloaded: it is the only loaded scene");
        return {};
    }
    auto state = EngineAccess::NewOperationState();
    core.QueueSceneOperation({detail::SceneOperation::Kind::Unload, std::string(name), state, {}});
    return EngineAccess::MakeOperation(state);
}

Scene SceneManager::GetActiveScene() { return EngineAccess::MakeScene(detail::Core().activeScene->handle); }

bool SceneManager::SetActiveScene(Scene scene) {
    auto& core = detail::Core();
    auto* data = core.FindScene(scene.handle());
    // FindScene also answers for the kept scene, which must not become active, so it is refused
    // here by address.
    if (!data || data == &core.keptScene) return false;
    core.activeScene = data;
    return true;
}

int SceneManager::sceneCount() { return static_cast<int>(detail::Core().scenes.size()); }

Scene SceneManager::GetSceneAt(int index) {
    auto& scenes = detail::Core().scenes;
    if (index < 0 || index >= static_cast<int>(scenes.size())) {
        throw ArgumentOutOfRangeException("No loaded scene at index " + std::to_string(index));
    }
    return EngineAccess::MakeScene(scenes[static_cast<std::size_t>(index)]->handle);
}

// Names need not be unique, as a scene can be loaded additively twice; the one loaded earlier is
// found.
Scene SceneManager::GetSceneByName(std::string_view name) {
    const auto* scene = detail::Core().FindSceneByName(name);
    return scene ? EngineAccess::MakeScene(scene->handle) : Scene();
}

// Empty for an object outside every scene, such as a loaded template.
Scene GameObject::scene() const {
    auto* data = EngineAccess::SceneOf(const_cast<GameObject&>(*this));
    return data ? EngineAccess::MakeScene(data->handle) : Scene();
}

namespace detail {

// The kept scene is a member of its own and not in the list, so it needs its own test.
// FindSceneByName leaves it out, and therefore it cannot be unloaded by name.
SceneData* EngineCore::FindScene(int handle) const {
    if (handle == keptScene.handle) return const_cast<SceneData*>(&keptScene);
    for (const auto& scene : scenes) {
        if (scene->handle == handle) return scene.get();
    }
    return nullptr;
}

SceneData* EngineCore::FindSceneByName(std::string_view name) const {
    for (const auto& scene : scenes) {
        if (scene->name == name) return scene.get();
    }
    return nullptr;
}

void EngineCore::QueueSceneOperation(SceneOperation operation) { sceneOperations_.push_back(std::move(operation)); }

void EngineCore::BuildScene(SceneData& scene, const std::string& name) {
    // Named before the builder is looked up: if the builder was unregistered after the request,
    // the result is an empty scene that still has its name.
    scene.name = name;
    const auto it = Builders().find(name);
    if (it == Builders().end()) return;
    // A copy: the builder may register scenes.
    const SceneManager::Builder builder = it->second;
    // Saved and put back so that a nested build returns to the scene around it. It is put back
    // before EndBatch, so whatever the end of the batch runs no longer sees this scene as the one
    // being built.
    SceneData* outer = buildingScene;
    buildingScene = &scene;
    BeginBatch();
    Guarded(builder);
    buildingScene = outer;
    EndBatch();
}

void EngineCore::DestroySceneObjects(SceneData& scene) {
    // The destroy callbacks may make new objects in the scene; a few rounds take those too.
    for (int round = 0; round < 4 && !scene.roots.empty(); ++round) {
        // Handles: a destroy callback may move a later root under one that goes first.
        std::vector<ObjectPtr<GameObject>> roots;
        for (const auto& root : scene.roots) roots.emplace_back(root.get());
        for (const auto& root : roots) {
            // The handle is empty when the callback of an earlier root has already destroyed this
            // one.
            if (root) DestroyObjectNow(*root);
        }
    }
}

void EngineCore::MoveRoots(SceneData& from, SceneData& to) {
    for (auto& root : from.roots) {
        // Taken before the move, which leaves the unique_ptr empty; the object itself stays where
        // it is. UpdateHierarchy runs once the new scene owns the root.
        GameObject& object = *root;
        to.roots.push_back(std::move(root));
        UpdateHierarchy(object, &to);
    }
    from.roots.clear();
}

void EngineCore::ProcessSceneOperations() {
    // The queue is taken whole, so operations queued by callbacks or builders during this run wait
    // for the next call and do not disturb the loop.
    std::vector<SceneOperation> operations = std::move(sceneOperations_);
    sceneOperations_.clear();
    for (auto& operation : operations) {
        switch (operation.kind) {
            case SceneOperation::Kind::Load: {
                // The old scenes are still listed and the active one is still valid while their
                // destroy callbacks run.
                for (auto& scene : scenes) DestroySceneObjects(*scene);
                auto next = std::make_unique<SceneData>();
                next->handle = NewSceneHandle();
                SceneData& loaded = *next;
                // What the destroy callbacks made and did not destroy lives on in the new scene.
                for (auto& scene : scenes) MoveRoots(*scene, loaded);
                scenes.clear();
                scenes.push_back(std::move(next));
                // Set before the build, because the previous pointer died with the cleared list
                // and the builder may ask for the active scene.
                activeScene = &loaded;
                BuildScene(loaded, operation.name);
                break;
            }
            case SceneOperation::Kind::LoadAdditive: {
                auto next = std::make_unique<SceneData>();
                next->handle = NewSceneHandle();
                SceneData& loaded = *next;
                // Only the pointer moves into the list, so the reference stays good. The active
                // scene does not change.
                scenes.push_back(std::move(next));
                BuildScene(loaded, operation.name);
                break;
            }
            case SceneOperation::Kind::Unload: {
                SceneData* scene = FindSceneByName(operation.name);
                // Unloaded already, or the last one left: nothing to do, and the operation is done all the same.
                if (!scene || scenes.size() < 2) break;
                DestroySceneObjects(*scene);
                // What survived the destroy callbacks needs another owner: the first scene, or the
                // second when the first is the one that goes. With A and B loaded, unloading A
                // hands its leftovers to B.
                SceneData& heir = scenes.front().get() == scene ? *scenes[1] : *scenes.front();
                MoveRoots(*scene, heir);
                std::erase_if(scenes, [&](const auto& s) { return s.get() == scene; });
                // The active pointer must not outlive its scene, so it falls back to the first one
                // left.
                if (activeScene == scene) activeScene = scenes.front().get();
                break;
            }
            case SceneOperation::Kind::Barrier: Guarded(operation.work); break;
        }
        // Set after the work, and also for an unload that found nothing to do, so whoever waits on
        // the operation is not left waiting.
        operation.state->done = true;
    }
}

}  // namespace detail
}  // namespace Platform
