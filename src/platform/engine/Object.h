#pragma once

// The base of everything the engine owns (scene objects, components, assets) and the weak handle to it.
//
// Ownership: the engine owns every Object. A scene object belongs to its scene (or to its parent), a component to
// its scene object, an asset to the resource cache. Code above the engine never deletes one: it calls Destroy, and
// the object goes at the end of the frame. Raw pointers handed out by the engine (GetComponent, Find, Load...)
// stay valid until then; a reference kept for longer is an ObjectPtr, which reads as null once its object is gone,
// like the original engine's overloaded null test.

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/base/TypeName.h"

namespace Platform {

class Object;
class GameObject;
class Component;
class Transform;
struct Vector3;
struct Quaternion;

namespace detail {

struct Liveness {
    bool alive = true;
};

// While Instantiate copies the components of a tree, every ObjectPtr that is copied on this thread registers here;
// once the whole tree is copied, each registered live handle that points into the original tree is pointed at the
// matching object of the copy. Handles that point elsewhere, and handles to destroyed objects (whose address may
// have been reused by an object of the tree), are kept.
class HandleRemap {
public:
    using FixFn = void (*)(void* handle, const HandleRemap& remap);

    void Track(void* handle, FixFn fix) { handles_[handle] = fix; }
    void Untrack(void* handle) { handles_.erase(handle); }
    void Add(const Object* original, Object* copy) { copies_[original] = copy; }
    Object* Find(const Object* original) const {
        const auto it = copies_.find(original);
        return it == copies_.end() ? nullptr : it->second;
    }
    void Apply() {
        for (const auto& [handle, fix] : handles_) fix(handle, *this);
    }

private:
    std::unordered_map<const Object*, Object*> copies_;
    std::unordered_map<void*, FixFn> handles_;
};

inline thread_local HandleRemap* activeRemap = nullptr;

template <class T>
const Object* AsObject(const T* target) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return target;
    } else {
        return dynamic_cast<const Object*>(target);
    }
}

}  // namespace detail

class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    // A component's name is its scene object's name.
    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    // Unique among the objects of the process.
    int GetInstanceID() const noexcept { return id_; }

    // Destroys the object at the end of the frame (or once `delaySeconds` of game time have passed): a scene object
    // with its children and components, a single component, or an asset. Until then it keeps working; afterwards
    // every ObjectPtr to it reads as null. Destroying an object twice, or null, does nothing.
    static void Destroy(Object* object, float delaySeconds = 0);
    // Keeps a root scene object (or the root of a component's object) across scene loads.
    static void DontDestroyOnLoad(Object* object);

    // A deep copy of `original`'s tree with its components, made as the last child of `parent` (or at the root of
    // the active scene), keeping the original's local pose and active flag; the copy's root is named
    // "<name>(Clone)". References inside the copy are remapped (see Component.h). The copy's components get their
    // creation and enable callbacks once the whole tree is copied, when the copy is active in a scene.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                   bool instantiateInWorldSpace = false);
    static GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);
    // Copies the component's whole scene object and answers the copy's matching component.
    template <class T>
    requires std::is_base_of_v<Component, T>
    static T* Instantiate(const T* original, Transform* parent = nullptr);

    // Components of the loaded scenes only (templates are not searched), scene by scene, each tree in order.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

protected:
    Object();
    explicit Object(std::string name);
    // A copy is a new object with the same name.
    Object(const Object& other);

private:
    template <class>
    friend class ObjectPtr;
    friend class detail::HandleRemap;
    friend struct EngineAccess;

    static Component* InstantiateComponent(const Component* original, Transform* parent);
    static std::vector<Component*> SceneComponents(bool includeInactive);

    std::string name_;
    int id_;
    std::shared_ptr<detail::Liveness> liveness_;
};

// A weak handle to an engine object, or to an interface of one. It reads as null once the object is destroyed;
// dereferencing it then throws NullReferenceException. Two handles are equal when they name the same object
// (a destroyed object stays itself: it is still not equal to another destroyed one). There is no hash: a copy made
// by Instantiate names other objects than its original, so it could not keep its place in a hashed container.
// Main thread only.
template <class T>
class ObjectPtr {
public:
    ObjectPtr() noexcept = default;
    ObjectPtr(std::nullptr_t) noexcept {}  // NOLINT: a handle is made from null implicitly
    ObjectPtr(T* target) : ptr_(target) {  // NOLINT: and from a pointer the engine handed out
        if (const Object* object = target ? detail::AsObject(target) : nullptr) {
            liveness_ = object->liveness_;
        } else {
            ptr_ = nullptr;
        }
        Track();
    }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) ObjectPtr(const ObjectPtr<U>& other)
        : ObjectPtr(other.get()) {}  // NOLINT
    ObjectPtr(const ObjectPtr& other) : ptr_(other.ptr_), liveness_(other.liveness_) { Track(); }
    ObjectPtr(ObjectPtr&& other) noexcept : ptr_(other.ptr_), liveness_(std::move(other.liveness_)) {
        other.ptr_ = nullptr;
        Track();
    }
    ObjectPtr& operator=(const ObjectPtr& other) {
        ptr_ = other.ptr_;
        liveness_ = other.liveness_;
        Track();
        return *this;
    }
    ObjectPtr& operator=(ObjectPtr&& other) noexcept {
        ptr_ = other.ptr_;
        liveness_ = std::move(other.liveness_);
        other.ptr_ = nullptr;
        Track();
        return *this;
    }
    ~ObjectPtr() {
        if (detail::activeRemap) detail::activeRemap->Untrack(this);
    }

    T* get() const noexcept { return liveness_ && liveness_->alive ? ptr_ : nullptr; }
    T& operator*() const {
        if (T* target = get()) return *target;
        throw NullReferenceException("The " + TypeName<T>() + " has been destroyed or was never set");
    }
    T* operator->() const { return &**this; }
    explicit operator bool() const noexcept { return get() != nullptr; }
    void reset() noexcept {
        ptr_ = nullptr;
        liveness_.reset();
    }

    friend bool operator==(const ObjectPtr& handle, std::nullptr_t) noexcept { return !handle; }
    bool operator==(const T* target) const noexcept { return get() == target; }
    template <class U>
    bool operator==(const ObjectPtr<U>& other) const noexcept {
        return liveness_ == other.liveness_;
    }

    // It named an object that has been destroyed since (an empty handle is not destroyed).
    bool destroyed() const noexcept { return liveness_ && !liveness_->alive; }

private:
    template <class>
    friend class ObjectPtr;

    void Track() {
        if (detail::activeRemap) detail::activeRemap->Track(this, &Fix);
    }
    static void Fix(void* self, const detail::HandleRemap& remap) {
        auto& handle = *static_cast<ObjectPtr*>(self);
        if (!handle) return;
        Object* copy = remap.Find(detail::AsObject(handle.ptr_));
        if (!copy) return;
        handle.ptr_ = dynamic_cast<T*>(copy);
        handle.liveness_ = handle.ptr_ ? copy->liveness_ : nullptr;
    }

    T* ptr_ = nullptr;
    std::shared_ptr<detail::Liveness> liveness_;
};

}  // namespace Platform
