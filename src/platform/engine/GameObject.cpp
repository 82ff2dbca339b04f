/*
 * Builds scene objects, keeps their components and searches the loaded trees by name, path or tag.
 * AddComponent binds a new component through Adopt, lets the caller set it up, and then hands it
 * to Attach or, for a transform type, to ReplaceTransform. Changes that may cause callbacks go on
 * to the engine core. The searches begin at the core's loaded roots and pass over inactive objects
 * with all that is under them.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/detail/EngineCore.h"

namespace Platform {

namespace {

// For "Canvas/Panel/Ok" a root must be named "Canvas", and its transform looks up "Panel/Ok".
// Several roots may share a name, so a miss under one goes on to the next.
GameObject* FindByPath(const std::vector<GameObject*>& roots, std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots) {
        if (!root->activeInHierarchy() || root->name() != first) continue;
        if (slash == std::string_view::npos) return root;
        Transform* found = root->transform()->Find(path.substr(slash + 1));
        if (found && found->gameObject()->activeInHierarchy()) return found->gameObject();
    }
    return nullptr;
}

// `found` is shared by the whole search: once set, the remaining calls return at once, so the
// first match in tree order wins.
void FindByName(GameObject& object, std::string_view name, GameObject*& found) {
    if (found || !object.activeInHierarchy()) return;
    if (object.name() == name) {
        found = &object;
        return;
    }
    for (int i = 0; i < object.transform()->childCount() && !found; ++i) {
        FindByName(*object.transform()->GetChild(i)->gameObject(), name, found);
    }
}

// An object is added before its children, which keeps the result in tree order.
void FindByTag(GameObject& object, std::string_view tag, std::vector<GameObject*>& found) {
    if (!object.activeInHierarchy()) return;
    if (object.CompareTag(tag)) found.push_back(&object);
    for (int i = 0; i < object.transform()->childCount(); ++i) {
        FindByTag(*object.transform()->GetChild(i)->gameObject(), tag, found);
    }
}

}  // namespace

// The transform is made first and so takes the front of the component list, where ReplaceTransform
// expects it.
GameObject::GameObject(std::string name) : Object(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    EngineAccess::Bind(*transform, this, &detail::CloneComponent<Transform>);
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

bool GameObject::RefusesAddition(std::string_view what) const {
    if (!destroying_) return false;
    Debug::LogError("Cannot add " + std::string(what) + " to '" + name() + "': it is being destroyed");
    return true;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return detail::Core().Create(std::move(name), parent);
}

void GameObject::SetActive(bool active) {
    // Setting the same value again ends here, without a pass over the hierarchy.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    detail::Core().UpdateHierarchy(*this);
}

void GameObject::Adopt(Component& component, detail::ComponentCloner cloner) {
    EngineAccess::Bind(component, this, cloner);
}

void GameObject::AdoptTransform(Transform& transform, detail::ComponentCloner cloner) {
    Adopt(transform, cloner);
    EngineAccess::CopyPose(transform, *transform_);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    // The component must be in the list before the core hears of it, so that GetComponent finds it
    // from its own Awake. The reference was taken earlier because this move empties the pointer.
    components_.push_back(std::move(component));
    detail::Core().OnComponentAdded(added);
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
    transform_ = transform.get();
    // The plain transform goes at once: nothing but the tree refers to it, and the tree now has the new one.
    std::unique_ptr<Component> old = std::move(components_.front());
    // Reusing the front slot keeps the transform first in component order. `old` is freed on
    // return, once the new one is in place.
    components_.front() = std::move(transform);
}

GameObject* GameObject::Find(std::string_view name) {
    const auto roots = detail::Core().LoadedRoots(true);
    // A slash anywhere makes the text a path from a root, and the search by plain name is not
    // tried.
    if (name.find('/') != std::string_view::npos) return FindByPath(roots, name);
    GameObject* found = nullptr;
    for (GameObject* root : roots) FindByName(*root, name, found);
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    // Collects the matches of all roots before taking the first, so an early match does not
    // shorten the walk.
    const auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (GameObject* root : detail::Core().LoadedRoots(true)) FindByTag(*root, tag, found);
    return found;
}

}  // namespace Platform
