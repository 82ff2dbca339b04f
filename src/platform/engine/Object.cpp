/*
 * Gives each engine object its identity and its liveness flag, and passes destruction, scene
 * persistence and copying on to the engine core. The flag is shared with the ObjectPtr handles,
 * which is how they learn that an object is gone. The copying functions check for null first, let
 * the core build the copy, and then adjust its pose or pick out the wanted component.
 */
#include "platform/engine/Object.h"

#include <atomic>

#include "platform/engine/detail/EngineCore.h"

namespace Platform {

namespace {

int NextInstanceId() {
    // Ids start at 1; the atomic counter gives objects made on different threads at once different
    // ids.
    static std::atomic<int> next{0};
    return ++next;
}

}  // namespace

Object::Object() : id_(NextInstanceId()), liveness_(std::make_shared<detail::Liveness>()) {}

Object::Object(std::string name)
    : name_(std::move(name)), id_(NextInstanceId()), liveness_(std::make_shared<detail::Liveness>()) {}

// Only the name is taken over. A shared liveness flag would tie handles of the original to the
// life of the copy.
Object::Object(const Object& other) : Object(other.name_) {}

// Handles keep the flag itself alive, so they can still read it after this object's memory is
// gone.
Object::~Object() { liveness_->alive = false; }

void Object::Destroy(Object* object, float delaySeconds) { detail::Core().RequestDestroy(object, delaySeconds); }

void Object::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    // A component is swapped for its scene object first, so the next cast handles both cases; an
    // asset matches neither and is ignored.
    if (auto* component = dynamic_cast<Component*>(object)) object = component->gameObject();
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        detail::Core().DontDestroyOnLoad(*gameObject);
    }
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent, bool instantiateInWorldSpace) {
    if (!original) throw ArgumentException("The object to instantiate is null");
    GameObject* copy = detail::Core().Instantiate(*original, parent, nullptr, nullptr);
    // The copy starts with the original's local pose, which the parent would shift. Under an
    // unrotated, unscaled parent at x = 10, an original at world x = 2 is put back to 2. Scale is
    // not adjusted.
    if (copy && parent && instantiateInWorldSpace) {
        const Transform& from = *original->transform();
        copy->transform()->SetPositionAndRotation(from.position(), from.rotation());
    }
    return copy;
}

GameObject* Object::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    if (!original) throw ArgumentException("The object to instantiate is null");
    GameObject* copy = detail::Core().Instantiate(*original, parent, nullptr, nullptr);
    if (copy) copy->transform()->SetPositionAndRotation(position, rotation);
    return copy;
}

Component* Object::InstantiateComponent(const Component* original, Transform* parent) {
    if (!original) throw ArgumentException("The object to instantiate is null");
    // The core reports the copy of this component through this pointer; if it stays null, the cast
    // below yields null too.
    Object* counterpart = nullptr;
    detail::Core().Instantiate(*original->gameObject(), parent, original, &counterpart);
    return dynamic_cast<Component*>(counterpart);
}

std::vector<Component*> Object::SceneComponents(bool includeInactive) {
    std::vector<Component*> found;
    for (GameObject* root : detail::Core().LoadedRoots(true)) {
        for (Component* component : root->GetComponentsInChildren<Component>(includeInactive)) {
            found.push_back(component);
        }
    }
    return found;
}

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
void Component::SetName(std::string name) { gameObject_->SetName(std::move(name)); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

}  // namespace Platform
