#pragma once

// A part of a scene object. Components are made only by GameObject::AddComponent<T>() and belong to their object;
// a component type needs a public default constructor.
//
// Copies (Instantiate): a component is copied with its copy constructor, and the engine then attaches the copy to
// the copied object. Every ObjectPtr field that the copy constructor copies and that points at an object or a
// component of the copied tree is pointed at its counterpart in the copy; references to anything outside the tree
// (an asset, a manager in the scene) stay as they are. So a component that keeps its references as ObjectPtr
// members needs no code to be copied right. Keep references as ObjectPtr, not raw pointers: raw pointers are copied
// as they are. A component that holds something that cannot or should not be copied (an Event, a cache) writes its
// own copy constructor and leaves that part fresh; a component without a copy constructor cannot be instantiated
// (Instantiate logs a NotSupportedException and answers null).

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace Platform {

class Component;

namespace detail {
using ComponentCloner = std::unique_ptr<Component> (*)(const Component& original);

template <class T>
std::unique_ptr<Component> CloneComponent(const Component& original) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(static_cast<const T&>(original));
    } else {
        throw NotSupportedException(TypeName<T>() + " cannot be copied");
    }
}
}  // namespace detail

class Component : public Object {
public:
    GameObject* gameObject() const noexcept { return gameObject_; }
    Transform* transform() const;

    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    Component() = default;
    // The copy belongs to no object until the engine attaches it.
    Component(const Component& other) : Object(other) {}

private:
    friend class GameObject;
    friend struct EngineAccess;

    GameObject* gameObject_ = nullptr;
    detail::ComponentCloner cloner_ = nullptr;
    bool destroyPending_ = false;
};

}  // namespace Platform
