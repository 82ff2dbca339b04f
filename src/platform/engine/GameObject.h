#pragma once

// A scene object: a name, a tag, an active flag, a transform, further components, and ordered children.
//
//     GameObject* panel = GameObject::Create("Panel");                  // at the root of the active scene
//     GameObject* ok = GameObject::Create("OkButton", panel->transform());
//     auto* button = ok->AddComponent<Button>();                        // Awake and OnEnable run inside the call
//     auto* window = panel->AddComponent<PopUpWindow>([&](PopUpWindow& w) { w.okayButton = button; });  // before Awake
//
// An object is active in the hierarchy when it and all its ancestors are active; only objects that are also in a
// scene get callbacks. Objects made under a parent outside the scenes (a template being built) stay outside too.
// Searches walk the tree in order: the object itself, then its children depth first.
//
// Once the engine has begun to destroy an object (its OnDisable and OnDestroy are running, at the end of the frame),
// nothing joins or leaves its tree: a component added to it, a child made or moved under it, or an object of the
// tree moved elsewhere is refused with an error line (AddComponent and Create answer null), and so is a routine
// started on one of its behaviours.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace Platform {

class Scene;

namespace detail {
struct SceneData;
}

class GameObject final : public Object {
public:
    // A new active object with a plain transform, as the last child of `parent`, or at the root of the active scene
    // (of the scene being built, while a scene's builder runs). Null when `parent` is being destroyed.
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const noexcept { return transform_; }
    Scene scene() const;

    bool activeSelf() const noexcept { return activeSelf_; }
    bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
    void SetActive(bool active);

    const std::string& tag() const noexcept { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const noexcept { return tag_ == tag; }

    // Adds a new T; `init` runs on it before its Awake (null while the object is being destroyed). When the object is
    // active in a scene, Awake and OnEnable run inside the call. Adding a transform type replaces the plain transform
    // (or answers the one there). A type that names a component it cannot work without (`using RequiredComponent =
    // RectTransform;`) gets that one added first when the object has none.
    template <class T>
    T* AddComponent() {
        return AddComponent<T>([](T&) {});
    }
    template <class T, class Init>
    T* AddComponent(Init&& init);

    // The first component that is a T (a class or an interface), in component order.
    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& component) const {
        component = GetComponent<T>();
        return component != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object and then its ancestors; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // This object and then its descendants; inactive ones (and everything under them) are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // The first active scene object with this name, or a path of names from a root ("Canvas/Panel").
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend struct EngineAccess;
    friend class Transform;

    explicit GameObject(std::string name);

    // True, with an error line, while the engine destroys this object: `what` cannot be added to it.
    bool RefusesAddition(std::string_view what) const;

    // The component belongs to this object from here on, so that `init` can reach its object.
    void Adopt(Component& component, detail::ComponentCloner cloner);
    // Also takes the plain transform's pose, before `init` can change it.
    void AdoptTransform(Transform& transform, detail::ComponentCloner cloner);
    void Attach(std::unique_ptr<Component> component);
    void ReplaceTransform(std::unique_ptr<Transform> transform);
    // Visits the matches in tree order while `visit` answers true.
    template <class T, class F>
    bool Walk(bool includeInactive, F& visit) const;

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    GameObject* parent_ = nullptr;
    detail::SceneData* scene_ = nullptr;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool destroying_ = false;
};

template <class T, class Init>
T* GameObject::AddComponent(Init&& init) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    if (RefusesAddition(TypeName<T>())) return nullptr;
    if constexpr (requires { typename T::RequiredComponent; }) {
        if (!GetComponent<typename T::RequiredComponent>()) AddComponent<typename T::RequiredComponent>();
    }
    if constexpr (std::is_base_of_v<Transform, T>) {
        if (auto* existing = dynamic_cast<T*>(transform_)) return existing;
        auto replacement = std::make_unique<T>();
        T* raw = replacement.get();
        AdoptTransform(*raw, &detail::CloneComponent<T>);
        init(*raw);
        ReplaceTransform(std::move(replacement));
        return raw;
    } else {
        auto component = std::make_unique<T>();
        T* raw = component.get();
        Adopt(*raw, &detail::CloneComponent<T>);
        init(*raw);
        Attach(std::move(component));
        return raw;
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
        if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* object = this; object; object = object->parent_) {
        if (!includeInactive && !object->activeInHierarchy_) continue;
        if (auto* match = object->GetComponent<T>()) return match;
    }
    return nullptr;
}

template <class T, class F>
bool GameObject::Walk(bool includeInactive, F& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    for (const auto& component : components_) {
        auto* match = dynamic_cast<T*>(component.get());
        if (match && !visit(match)) return false;
    }
    for (const auto& child : children_) {
        if (!child->Walk<T>(includeInactive, visit)) return false;
    }
    return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    auto visit = [&](T* match) {
        found = match;
        return false;
    };
    Walk<T>(includeInactive, visit);
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    auto visit = [&](T* match) {
        found.push_back(match);
        return true;
    };
    Walk<T>(includeInactive, visit);
    return found;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

template <class T>
requires std::is_base_of_v<Component, T> T* Object::Instantiate(const T* original, Transform* parent) {
    return dynamic_cast<T*>(InstantiateComponent(original, parent));
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    for (Component* component : SceneComponents(includeInactive)) {
        if (auto* match = dynamic_cast<T*>(component)) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    for (Component* component : SceneComponents(includeInactive)) {
        if (auto* match = dynamic_cast<T*>(component)) found.push_back(match);
    }
    return found;
}

}  // namespace Platform
