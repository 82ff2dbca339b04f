#pragma once

// The pose of a scene object and its place in the object tree. Every scene object has exactly one transform, its
// first component. Conventions are the original engine's (Math.h): left-handed, Y up, Z forward, Euler degrees
// applied Z, then X, then Y. The world pose is parent world matrix x T(localPosition) x R(localRotation) x
// S(localScale); world values are computed from the local ones on demand.
//
// Children are ordered; the order is the draw order of UI and the order of every search. A component that derives
// from Transform (a UI rectangle) replaces the plain transform when it is added, keeping the local pose.

#include <string_view>

#include "platform/base/Math.h"
#include "platform/engine/Component.h"

namespace Platform {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform&) = default;

    // Local pose, relative to the parent.
    const Vector3& localPosition() const noexcept { return localPosition_; }
    void SetLocalPosition(const Vector3& position) { localPosition_ = position; }
    const Quaternion& localRotation() const noexcept { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation) { localRotation_ = rotation.normalized(); }
    const Vector3& localScale() const noexcept { return localScale_; }
    void SetLocalScale(const Vector3& scale) { localScale_ = scale; }
    // Each angle in [0, 360).
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& angles) { SetLocalRotation(Quaternion::Euler(angles)); }

    // World pose.
    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& angles) { SetRotation(Quaternion::Euler(angles)); }
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    // The world scale, exact without rotated non-uniform scales in the parents.
    Vector3 lossyScale() const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    // Turns by Euler angles (Z, X, Y order) about the object's own axes (Self) or the world axes.
    void Rotate(const Vector3& eulerAngles, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    // Points forward at the target, with up as close to worldUp as it can.
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up());

    Vector3 TransformPoint(const Vector3& point) const { return localToWorldMatrix().MultiplyPoint3x4(point); }
    Vector3 InverseTransformPoint(const Vector3& point) const;
    // Directions ignore scale; vectors do not.
    Vector3 TransformDirection(const Vector3& direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const { return localToWorldMatrix().MultiplyVector(vector); }
    Vector3 InverseTransformVector(const Vector3& vector) const;

    // The tree.
    Transform* parent() const;
    Transform* root() const;
    int childCount() const;
    // Throws IndexOutOfRangeException outside [0, childCount).
    Transform* GetChild(int index) const;
    // A child by name, or a path of names ("Panel/OkButton"); inactive children too; null when none matches.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();

    // Moves the object under `parent` (null: the root of its scene), as its last child. With worldPositionStays
    // the world position, rotation and scale stay as they were; otherwise the local values do. Moving an object
    // under itself or its own descendant is refused with an error line.
    virtual void SetParent(Transform* parent, bool worldPositionStays = true);

private:
    friend struct EngineAccess;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
};

}  // namespace Platform
