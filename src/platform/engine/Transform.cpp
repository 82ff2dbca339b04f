/*
 * Computes world poses from local ones and edits the object tree. Only the local pose is stored
 * here; the parent and child links live in the game objects, so each world getter climbs through
 * parent() to the root, and each world setter converts back into the parent's space. Nothing is
 * cached, so a change to a parent shows in its children at the next read. SetParent and
 * SetSiblingIndex move the owning pointers themselves.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/detail/EngineCore.h"

namespace Platform {

namespace {

using A = EngineAccess;

// A parent scale of 0 gives a local scale of 0 rather than infinity or NaN, which would spread
// into every matrix below.
float SafeDivide(float a, float b) { return b != 0 ? a / b : 0; }

}  // namespace

Vector3 Transform::position() const {
    const Transform* p = parent();
    // The local position is already in the parent's space, so the object's own rotation and scale
    // play no part.
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& position) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(position) : position;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
    const Transform* p = parent();
    // World is parent * local, so local is inverse(parent) * world. Normalizing keeps rounding
    // errors from building up over many turns.
    localRotation_ = (p ? Quaternion::Inverse(p->rotation()) * rotation : rotation).normalized();
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

void Transform::Rotate(const Vector3& eulerAngles, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulerAngles);
    if (relativeTo == Space::Self) {
        // The order of the factors picks the axes: a turn on the right acts about the object's own
        // axes, one on the left (below) about the world's.
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    const Quaternion turn = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    // TransformDirection leaves scale out, so a Self move of 1 along Z covers one world unit even
    // when the object is scaled by 5.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - position();
    // Closer than about 0.000001 units there is no usable direction; the rotation stays as it is.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) { LookAt(target.position(), worldUp); }

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return worldToLocalMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    return worldToLocalMatrix().MultiplyVector(vector);
}

Transform* Transform::parent() const {
    const GameObject* p = gameObject()->parent_;
    return p ? p->transform_ : nullptr;
}

Transform* Transform::root() const {
    const GameObject* object = gameObject();
    while (object->parent_) object = object->parent_;
    return object->transform_;
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children_.size()); }

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject()->children_;
    if (index < 0 || index >= static_cast<int>(children.size())) {
        throw IndexOutOfRangeException("Transform child out of bounds: " + std::to_string(index));
    }
    return children[static_cast<std::size_t>(index)]->transform_;
}

// Takes one name off the path per round: "Panel/OkButton" first looks for "Panel" among the
// children, then for "OkButton" among that child's. Only the first child with a matching name is
// followed, so a second "Panel" that does hold the button is not tried.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (true) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : at->gameObject()->children_) {
            if (child->name() == name) {
                next = child->transform_;
                break;
            }
        }
        if (!next) return nullptr;
        if (slash == std::string_view::npos) return const_cast<Transform*>(next);
        at = next;
        path = path.substr(slash + 1);
    }
}

// The walk starts at the object itself, so a transform counts as its own child; SetParent relies
// on this to refuse an object as its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at; at = at->parent()) {
        if (at == &ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    auto& list = detail::Core().OwnerList(*gameObject());
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == gameObject(); });
    return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = detail::Core().OwnerList(*gameObject());
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    // The pointer is moved out first, since erasing the slot while it still owned the object would
    // destroy it. The target index counts after the removal: in A B C D, moving A to 2 leaves B C
    // D and then gives B C A D.
    auto owned = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(owned));
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::SetAsLastSibling() {
    // One past the end on purpose; SetSiblingIndex clamps it to the last place.
    SetSiblingIndex(static_cast<int>(detail::Core().OwnerList(*gameObject()).size()));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& object = *gameObject();
    GameObject* target = newParent ? newParent->gameObject() : nullptr;
    // Already there: the object also keeps its place among its siblings. All refusals come before
    // the detach, so a refused move changes nothing.
    if (target == object.parent_) return;
    if (A::Destroying(object)) {
        Debug::LogError("Cannot move '" + object.name() + "' out of a tree that is being destroyed");
        return;
    }
    if (target && A::RefusesAddition(*target, "the child '" + object.name() + "'")) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Debug::LogError("Cannot make '" + object.name() + "' a child of itself or of its own descendant '" +
                        target->name() + "'");
        return;
    }
    // Read before the detach, because these values are worked out through the old parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    auto& core = detail::Core();
    detail::SceneData* scene = A::SceneOf(object);
    std::unique_ptr<GameObject> owned = core.Detach(object);
    if (target) {
        object.parent_ = target;
        target->children_.push_back(std::move(owned));
    } else {
        // Out of a template's tree, an object comes into the active scene.
        if (!scene) scene = core.activeScene;
        core.AttachRoot(std::move(owned), scene);
    }
    if (worldPositionStays) {
        // From here parent() is the new one. With a world scale of 2 under a parent scaled by 4,
        // the local scale becomes 0.5; the two setters likewise convert through the new parent.
        const Transform* p = parent();
        const Vector3 parentScale = p ? p->lossyScale() : Vector3::one();
        localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)};
        SetRotation(worldRotation);
        SetPosition(worldPosition);
    }
    core.UpdateHierarchy(object, target ? nullptr : scene);
}

}  // namespace Platform
