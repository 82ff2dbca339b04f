// The object tree and the lifecycle of its components: activation, destruction, copies.

#include <algorithm>

#include "platform/engine/detail/EngineCore.h"

namespace Platform::detail {

namespace {

using A = EngineAccess;

// Lists parents before their children, and siblings in order. The result is a snapshot of raw
// pointers, valid only while none of the objects is freed.
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (auto& child : A::Children(root)) CollectTree(*child, out);
}

// Recomputes the active flags and the scene below `object`, noting the objects whose liveness changed.
void Recompute(GameObject& object, bool parentActive, SceneData* scene, std::vector<GameObject*>& woke,
               std::vector<GameObject*>& slept) {
    // Liveness is compared before and after the two writes, since either the active flag or the
    // scene can change it. An active object moved from no scene into one wakes although its flag
    // stays true; one moved between two scenes is in neither list.
    const bool wasLive = EngineCore::Live(object);
    A::ActiveInHierarchy(object) = parentActive && object.activeSelf();
    A::SceneOf(object) = scene;
    const bool isLive = EngineCore::Live(object);
    if (isLive && !wasLive) woke.push_back(&object);
    if (!isLive && wasLive) slept.push_back(&object);
    for (auto& child : A::Children(object)) {
        Recompute(*child, A::ActiveInHierarchy(object), scene, woke, slept);
    }
}

// Copies an object with its components and children, but gives the copy no scene, so nothing in it
// can wake yet. Every pair of original and copy goes into the remap, through which handles are
// redirected once the whole tree exists.
std::unique_ptr<GameObject> CopyTree(const GameObject& source, HandleRemap& remap) {
    auto& src = const_cast<GameObject&>(source);
    std::unique_ptr<GameObject> copy(A::NewObject(src.name()));
    A::Tag(*copy) = src.tag();
    A::ActiveSelf(*copy) = src.activeSelf();
    remap.Add(&src, copy.get());
    auto& from = A::Components(src);
    auto& to = A::Components(*copy);
    for (std::size_t i = 0; i < from.size(); ++i) {
        Component& original = *from[i];
        std::unique_ptr<Component> clone = A::Cloner(original)(original);
        A::Bind(*clone, copy.get(), A::Cloner(original));
        remap.Add(&original, clone.get());
        // Component 0 is the transform. The new object already came with one, so the clone
        // replaces it instead of being appended, and the object's transform pointer has to follow.
        if (i == 0) {
            A::SetTransform(*copy, static_cast<Transform*>(clone.get()));
            to[0] = std::move(clone);
        } else {
            to.push_back(std::move(clone));
        }
    }
    for (auto& child : A::Children(src)) {
        auto childCopy = CopyTree(*child, remap);
        A::Parent(*childCopy) = copy.get();
        A::Children(*copy).push_back(std::move(childCopy));
    }
    return copy;
}

// Makes a remap the active one for a block. The previous one comes back even when a copy throws,
// so nested copies do not disturb each other.
struct RemapScope {
    explicit RemapScope(HandleRemap& remap) : outer_(std::exchange(activeRemap, &remap)) {}
    ~RemapScope() { activeRemap = outer_; }
    RemapScope(const RemapScope&) = delete;
    RemapScope& operator=(const RemapScope&) = delete;

private:
    HandleRemap* outer_;
};

}  // namespace

// Active flags alone are not enough: an object outside every scene, such as a template, is never
// live and so gets no callbacks.
bool EngineCore::Live(const GameObject& object) {
    return object.activeInHierarchy() && A::SceneOf(const_cast<GameObject&>(object)) != nullptr;
}

// With no scene being built, activeScene must not be null.
SceneData& EngineCore::CreationScene() { return buildingScene ? *buildingScene : *activeScene; }

GameObject* EngineCore::Create(std::string name, Transform* parent) {
    if (parent && A::RefusesAddition(*parent->gameObject(), "the child '" + name + "'")) return nullptr;
    std::unique_ptr<GameObject> object(A::NewObject(std::move(name)));
    GameObject* raw = object.get();
    SceneData* scene = nullptr;
    if (parent) {
        GameObject& owner = *parent->gameObject();
        A::Parent(*raw) = &owner;
        A::Children(owner).push_back(std::move(object));
    } else {
        scene = &CreationScene();
        scene->roots.push_back(std::move(object));
    }
    // Fills in the active flag and the scene, which the new object does not have yet. For a child
    // the scene argument is null and ignored, as the parent's scene is used.
    UpdateHierarchy(*raw, scene);
    return raw;
}

// Changes the owner only. The object's scene pointer stays as it was, so UpdateHierarchy with the
// same scene has to follow, or OwnerList would look in the wrong list.
void EngineCore::AttachRoot(std::unique_ptr<GameObject> object, SceneData* scene) {
    A::Parent(*object) = nullptr;
    if (scene) {
        scene->roots.push_back(std::move(object));
    } else {
        outsideRoots.push_back(std::move(object));
    }
}

std::vector<std::unique_ptr<GameObject>>& EngineCore::OwnerList(GameObject& object) {
    // The parent is asked first because children carry a scene pointer as well, yet are not among
    // its roots.
    if (GameObject* parent = A::Parent(object)) return A::Children(*parent);
    if (SceneData* scene = A::SceneOf(object)) return scene->roots;
    return outsideRoots;
}

// Takes the object out of its list and passes ownership to the caller, or gives null if it is not
// there. It finds the list through the parent and scene fields, so call it before changing either.
std::unique_ptr<GameObject> EngineCore::Detach(GameObject& object) {
    auto& list = OwnerList(object);
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == &object; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    A::Parent(object) = nullptr;
    return owned;
}

void EngineCore::UpdateHierarchy(GameObject& root) { UpdateHierarchy(root, A::SceneOf(root)); }

void EngineCore::UpdateHierarchy(GameObject& root, SceneData* rootScene) {
    std::vector<GameObject*> woke;
    std::vector<GameObject*> slept;
    GameObject* parent = A::Parent(root);
    const bool parentActive = parent ? parent->activeInHierarchy() : true;
    SceneData* scene = parent ? A::SceneOf(*parent) : rootScene;
    // The whole tree is brought up to date before the first callback runs, so an OnDisable or
    // Awake never sees it half changed.
    Recompute(root, parentActive, scene, woke, slept);
    for (GameObject* object : slept) {
        auto& components = A::Components(*object);
        for (std::size_t i = 0; i < components.size(); ++i) {
            // An OnDisable may have made the object live again; its components keep what that gave them.
            if (Live(*object)) break;
            if (auto* b = dynamic_cast<Behaviour*>(components[i].get())) {
                // Routines end when their object stops being live. Disabling just the behaviour
                // goes through SetEnabled, which leaves them running.
                StopRoutinesOf(*b);
                Deactivate(*b);
            }
        }
    }
    for (GameObject* object : woke) {
        auto& components = A::Components(*object);
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (batch_ > 0) {
                // Only behaviours wait: a transform may be replaced, and freed, before the batch ends.
                if (auto* b = dynamic_cast<Behaviour*>(components[i].get())) batched_.push_back(b);
            } else {
                Activate(*components[i]);
            }
        }
    }
}

void EngineCore::OnComponentAdded(Component& component) {
    // Nothing is lost by returning here: when the object later becomes live, UpdateHierarchy
    // activates all its components.
    if (!Live(A::Object(component))) return;
    if (batch_ > 0) {
        if (auto* b = dynamic_cast<Behaviour*>(&component)) batched_.push_back(b);
    } else {
        Activate(component);
    }
}

void EngineCore::EndBatch() {
    // With two batches open, the first end lowers the depth from 2 to 1 and returns; the second
    // reaches 0 and activates.
    if (--batch_ > 0) return;
    // Taken out first, since an Awake below may open a batch of its own and add to batched_ during
    // the loop.
    std::vector<Component*> pending = std::move(batched_);
    batched_.clear();
    for (Component* component : pending) Activate(*component);
}

// Brings a behaviour as far as its state allows: Awake once in its life, OnEnable once per
// enabling, and Start only queued. Repeated calls are harmless because each stage checks its own
// flag.
void EngineCore::Activate(Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b || A::DestroyPending(component)) return;
    GameObject& object = A::Object(component);
    if (!Live(object)) return;
    if (!A::Awoken(*b)) {
        // The flag goes up before the callback, so that a nested activation during Awake does not
        // call it again.
        A::Awoken(*b) = true;
        A::UpdateSlot(*b) = static_cast<int>(behaviours_.size());
        behaviours_.push_back(b);
        Guarded([&] { A::Awake(*b); });
        // Awake may have deactivated its own object; OnEnable then waits for the next time it
        // becomes live.
        if (!Live(object)) return;
    }
    // Read after Awake, which may have disabled the behaviour or, by enabling it, already had
    // OnEnable delivered.
    if (A::Enabled(*b) && !A::EnableDelivered(*b)) {
        A::EnableDelivered(*b) = true;
        if (!A::Started(*b) && !A::StartQueued(*b)) {
            A::StartQueued(*b) = true;
            pendingStarts_.push_back(b);
        }
        Guarded([&] { A::OnEnable(*b); });
    }
}

void EngineCore::Deactivate(Behaviour& behaviour) {
    // OnDisable answers a delivered OnEnable only, so a behaviour that was never enabled in a live
    // object gets none.
    if (!A::EnableDelivered(behaviour)) return;
    A::EnableDelivered(behaviour) = false;
    Guarded([&] { A::OnDisable(behaviour); });
}

void EngineCore::SetEnabled(Behaviour& behaviour, bool enabled) {
    if (A::Enabled(behaviour) == enabled) return;
    A::Enabled(behaviour) = enabled;
    if (enabled) {
        // Shares the path of a new component, so enabling respects an open batch and does nothing
        // yet on an object that is not live.
        OnComponentAdded(behaviour);
    } else {
        Deactivate(behaviour);
    }
}

void EngineCore::DontDestroyOnLoad(GameObject& object) {
    if (A::SceneOf(object) == &keptScene) return;
    if (A::Parent(object) || !A::SceneOf(object)) {
        Debug::LogWarning("DontDestroyOnLoad keeps only root objects of a scene; '" + object.name() + "' is not one");
        return;
    }
    // Detach finds the old list through the scene pointer, so the pointers are changed only
    // afterwards. The tree goes from one scene to another and stays as live as it was, which is
    // why no callbacks are needed.
    keptScene.roots.push_back(Detach(object));
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    for (GameObject* o : tree) A::SceneOf(*o) = &keptScene;
}

// Copies a tree, attaches it and wakes it. When asked, it also reports which object or component
// of the copy corresponds to `wanted`. A null result leaves `counterpart` unwritten.
GameObject* EngineCore::Instantiate(const GameObject& original, Transform* parent, const Platform::Object* wanted,
                                    Platform::Object** counterpart) {
    if (parent && A::RefusesAddition(*parent->gameObject(), "a copy of '" + original.name() + "'")) return nullptr;
    HandleRemap remap;
    std::unique_ptr<GameObject> copy;
    try {
        RemapScope scope(remap);
        // The copy is complete before it is attached, so a tree can be copied under one of its own
        // members without copying itself endlessly.
        copy = CopyTree(original, remap);
    } catch (...) {
        Debug::LogException(std::current_exception());
        return nullptr;
    }
    // Runs after the whole tree is copied, because a handle may point to an object that was copied
    // later than its holder.
    remap.Apply();
    if (counterpart) *counterpart = wanted ? remap.Find(wanted) : nullptr;
    // Only the root is renamed: a copy of "Coin" is "Coin(Clone)", while its children keep their
    // names.
    A::Name(*copy) += "(Clone)";
    // The copy is outside every scene until it is attached; attaching wakes it as a whole, in tree order.
    GameObject* raw = copy.get();
    SceneData* scene = nullptr;
    if (parent) {
        GameObject& owner = *parent->gameObject();
        A::Parent(*raw) = &owner;
        A::Children(owner).push_back(std::move(copy));
    } else {
        scene = &CreationScene();
        scene->roots.push_back(std::move(copy));
    }
    UpdateHierarchy(*raw, scene);
    return raw;
}

// The pointers are a snapshot, so callers can change the scenes' root lists while going through
// it. Roots outside every scene are left out.
std::vector<GameObject*> EngineCore::LoadedRoots(bool includeKept) const {
    std::vector<GameObject*> roots;
    for (const auto& scene : scenes) {
        for (const auto& root : scene->roots) roots.push_back(root.get());
    }
    if (includeKept) {
        for (const auto& root : keptScene.roots) roots.push_back(root.get());
    }
    return roots;
}

// Queues a destruction for the next ProcessDestroys. With a delay the target is not marked yet and
// stays fully usable: 3 seconds asked for at time 12 fall due at time 15, when this is called
// again with no delay.
void EngineCore::RequestDestroy(Platform::Object* object, float delaySeconds) {
    if (!object || !A::Life(*object).alive) return;
    if (delaySeconds > 0) {
        timedDestroys_.push_back({ObjectPtr<Platform::Object>(object), clock.time + delaySeconds});
        return;
    }
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        if (A::DestroyPending(*gameObject)) return;
        A::DestroyPending(*gameObject) = true;
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        // The cast gives null for other components, which never equals the object's transform, so
        // only that transform is refused.
        if (dynamic_cast<Transform*>(component) == A::Object(*component).transform()) {
            Debug::LogError("A transform cannot be destroyed on its own; destroy its object '" + component->name() +
                            "' instead");
            return;
        }
        if (A::DestroyPending(*component)) return;
        A::DestroyPending(*component) = true;
    }
    destroyQueue_.emplace_back(object);
}

void EngineCore::Forget(Behaviour& behaviour) {
    StopRoutinesOf(behaviour);
    int& slot = A::UpdateSlot(behaviour);
    if (slot >= 0) {
        // Cleared and not erased, because a loop over behaviours_ may be running and the slots of
        // later entries must stay right.
        behaviours_[static_cast<std::size_t>(slot)] = nullptr;
        behaviourHoles_ = true;
        slot = -1;
    }
    if (A::StartQueued(behaviour)) {
        std::replace(pendingStarts_.begin(), pendingStarts_.end(), &behaviour, static_cast<Behaviour*>(nullptr));
        A::StartQueued(behaviour) = false;
    }
    std::erase(batched_, static_cast<Component*>(&behaviour));
}

// Tears a tree down in stages: every OnDisable comes before the first OnDestroy, and every
// OnDestroy before anything is marked dead or freed. Callbacks can therefore still reach the rest
// of the tree.
void EngineCore::DestroyObjectNow(GameObject& object) {
    A::DestroyPending(object) = true;
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    // From here on the tree and its components stay as they are: the callbacks below, and the locals of the routines
    // they end, can neither add to it nor move out of it what is about to go.
    for (GameObject* o : tree) A::Destroying(*o) = true;
    for (GameObject* o : tree) {
        auto& components = A::Components(*o);
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (auto* b = dynamic_cast<Behaviour*>(components[i].get())) {
                StopRoutinesOf(*b);
                Deactivate(*b);
            }
        }
    }
    for (GameObject* o : tree) {
        auto& components = A::Components(*o);
        for (std::size_t i = 0; i < components.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(components[i].get());
            // A behaviour that never had its Awake gets no OnDestroy either.
            if (b && A::Awoken(*b)) Guarded([&] { A::OnDestroy(*b); });
        }
    }
    for (GameObject* o : tree) {
        // Handles have to see the objects as dead before the memory goes, and the core's lists
        // must drop their raw pointers to the behaviours.
        A::Life(*o).alive = false;
        for (auto& component : A::Components(*o)) {
            A::Life(*component).alive = false;
            if (auto* b = dynamic_cast<Behaviour*>(component.get())) Forget(*b);
        }
    }
    // Taken off its list first, so that destructors run when the list no longer contains the
    // object.
    std::unique_ptr<GameObject> owned = Detach(object);
    owned.reset();
}

void EngineCore::ReleaseAsset(Platform::Object& asset) {
    const auto it =
        std::find_if(assets.begin(), assets.end(), [&](const auto& owned) { return owned.get() == &asset; });
    if (it == assets.end()) return;
    std::unique_ptr<Platform::Object> owned = std::move(*it);
    assets.erase(it);
    // Marked dead while still in memory; the asset is freed when `owned` leaves this scope.
    A::Life(*owned).alive = false;
}

void EngineCore::DestroyComponentNow(Component& component) {
    GameObject& object = A::Object(component);
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        A::Destroying(*b) = true;
        StopRoutinesOf(*b);
        Deactivate(*b);
        if (A::Awoken(*b)) Guarded([&] { A::OnDestroy(*b); });
        Forget(*b);
    }
    A::Life(component).alive = false;
    auto& components = A::Components(object);
    // Searched only after the callbacks, since these may add components and so move the entries.
    const auto it =
        std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != components.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        components.erase(it);
    }
}

void EngineCore::ProcessDestroys() {
    for (std::size_t i = 0; i < timedDestroys_.size();) {
        if (timedDestroys_[i].due <= clock.time) {
            // Read before the erase, which shifts the later entries down. The index then stays
            // put, so the entry that moved into its place is checked next.
            Platform::Object* target = timedDestroys_[i].target.get();
            timedDestroys_.erase(timedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
            RequestDestroy(target, 0);
        } else {
            ++i;
        }
    }
    // Callbacks of the destroyed may destroy more; those go in the same pass.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        Platform::Object* target = destroyQueue_[i].get();
        // The target may have gone with an earlier entry: with a parent and then its child queued,
        // destroying the parent takes the child along.
        if (!target) continue;
        if (auto* gameObject = dynamic_cast<GameObject*>(target)) {
            DestroyObjectNow(*gameObject);
        } else if (auto* component = dynamic_cast<Component*>(target)) {
            DestroyComponentNow(*component);
        } else {
            ReleaseAsset(*target);
        }
    }
    destroyQueue_.clear();
}

// Closes the gaps and renumbers: with entries A, null, C, the slot of C goes from 2 to 1. It must
// not run inside a loop that walks behaviours_ by index.
void EngineCore::CompactBehaviours() {
    if (!behaviourHoles_) return;
    std::erase(behaviours_, nullptr);
    for (std::size_t i = 0; i < behaviours_.size(); ++i) A::UpdateSlot(*behaviours_[i]) = static_cast<int>(i);
    behaviourHoles_ = false;
}

}  // namespace Platform::detail
