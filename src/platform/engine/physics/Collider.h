#pragma once

// Colliders: the shapes the physics tests for overlaps, on their object's transform (its position, rotation and
// scale, parents included). A collider takes part while it is enabled and its object active in a scene.
//
//     auto* ball = player->AddComponent<SphereCollider>();
//     ball->SetRadius(0.25f);
//     ball->SetIsTrigger(true);
//
//     class PlayerController : public Behaviour, public ITriggerListener {
//         void OnTriggerEnter(Collider& other) override { Touch(other); }
//         void OnTriggerStay(Collider& other) override { Touch(other); }
//     };
//
// Two colliders touch when their shapes overlap (surfaces that only meet do not). A pair is reported only when at
// least one of the two is a trigger; nothing else comes of an overlap. Reports go to every component of each
// collider's object that is an ITriggerListener, enabled or not, as the engine's messages do, each call guarded.
// Order: pairs by the creation order of their colliders (the earlier collider of each pair first, then the later),
// and within a pair first to the earlier collider's object, then to the later's. A collider that is disabled,
// deactivated or destroyed on the way gets no more reports of that step; one enabled again starts a new contact
// (OnTriggerEnter).

#include <memory>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"
#include "platform/render/Mesh.h"

namespace Platform {

class Collider;

namespace detail {
class PhysicsWorld;
struct WorldShape;
struct Prism8;
}  // namespace detail

class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    // The step in which the contact with `other` begins.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    // Every later step while it lasts.
    virtual void OnTriggerStay(Collider& other) { (void)other; }
};

class Collider : public Behaviour {
public:
    bool isTrigger() const noexcept { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

protected:
    Collider() = default;
    // A copy is a collider of its own: it joins the physics when it is enabled.
    Collider(const Collider& other) : Behaviour(other), isTrigger_(other.isTrigger_) {}

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;

    // The shape at `toWorld` (the transform's local-to-world matrix): a sphere, or convex prisms appended to `prisms`.
    virtual void BuildWorldShape(const Matrix4x4& toWorld, detail::WorldShape& shape,
                                 std::vector<detail::Prism8>& prisms) const = 0;

    bool isTrigger_ = false;
    // Set by the physics while the collider takes part; a new number each time it joins.
    std::uint64_t physicsSerial_ = 0;
};

// A ball around `center`, its radius scaled by the largest of the transform's scales.
class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

    const Vector3& center() const noexcept { return center_; }
    void SetCenter(const Vector3& center) { center_ = center; }
    float radius() const noexcept { return radius_; }
    // At least 0, else ArgumentOutOfRangeException.
    void SetRadius(float radius);

private:
    void BuildWorldShape(const Matrix4x4& toWorld, detail::WorldShape& shape,
                         std::vector<detail::Prism8>& prisms) const override;

    Vector3 center_;
    float radius_ = 0.5f;
};

// A box of `size` around `center`, in the object's own axes.
class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    const Vector3& center() const noexcept { return center_; }
    void SetCenter(const Vector3& center) { center_ = center; }
    const Vector3& size() const noexcept { return size_; }
    // Each edge at least 0, else ArgumentOutOfRangeException.
    void SetSize(const Vector3& size);

private:
    void BuildWorldShape(const Matrix4x4& toWorld, detail::WorldShape& shape,
                         std::vector<detail::Prism8>& prisms) const override;

    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

// The ring piece: exactly the solid that Render::Meshes::AnnularSectorPrism draws with the same arguments (its
// straight-edged segments included), so that the ball touches what the player sees. Touches nothing until SetShape.
class AnnularSectorPrismCollider final : public Collider {
public:
    AnnularSectorPrismCollider() = default;
    AnnularSectorPrismCollider(const AnnularSectorPrismCollider&) = default;

    // Throws ArgumentOutOfRangeException for arguments the mesh refuses.
    void SetShape(float innerRadius, float outerRadius, float angleSpan, float thickness, int segments = 0);
    bool hasShape() const noexcept { return outline_ != nullptr; }
    float innerRadius() const noexcept { return innerRadius_; }
    float outerRadius() const noexcept { return outerRadius_; }
    float angleSpan() const noexcept { return angleSpan_; }
    float thickness() const noexcept { return thickness_; }

private:
    void BuildWorldShape(const Matrix4x4& toWorld, detail::WorldShape& shape,
                         std::vector<detail::Prism8>& prisms) const override;

    // Shared by the copies of a template.
    std::shared_ptr<const std::vector<Render::Meshes::SectorQuad>> outline_;
    float innerRadius_ = 0;
    float outerRadius_ = 0;
    float angleSpan_ = 0;
    float thickness_ = 0;
};

}  // namespace Platform
