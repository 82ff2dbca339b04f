/*
 * Turns a collider's settings into a world-space shape: a centre and radius for a sphere,
 * otherwise convex eight-cornered prisms appended to a list the caller passes in. The shape keeps
 * only its range in that list, along with a bounding box. Setters check their values and store
 * them in the object's own space; the matrix is applied only when the shape is built.
 */
#include "platform/engine/physics/Collider.h"

#include <cmath>

#include "platform/base/Exception.h"
#include "platform/engine/physics/detail/PhysicsWorld.h"
#include "platform/engine/physics/detail/Shapes.h"

namespace Platform {

namespace {

// The largest stretch of the matrix's axes: how far a unit of the object's own space reaches in the world.
float LargestScale(const Matrix4x4& m) {
    // Columns 0 to 2 are the transformed axes; the translation is left out. Scales of 1, 3 and 2
    // give 3.
    float largest = 0;
    for (int column = 0; column < 3; ++column) largest = std::fmax(largest, m.GetColumn3(column).magnitude());
    return largest;
}

// Appends the prism swept from `base` (at y of the base) up by `height`, carried to the world.
void AppendPrism(const Matrix4x4& toWorld, const Vector3 (&base)[4], const Vector3& up,
                 detail::WorldShape& shape, std::vector<detail::Prism8>& prisms) {
    detail::Prism8 prism;
    for (std::size_t i = 0; i < 4; ++i) {
        // Corner i + 4 lies above corner i. The sweep is added before the transform, so it turns
        // and scales with the object.
        prism.corners[i] = toWorld.MultiplyPoint3x4(base[i]);
        prism.corners[i + 4] = toWorld.MultiplyPoint3x4(base[i] + up);
    }
    const detail::Aabb box = detail::BoundsOf(prism);
    // The first prism opens the range and sets the bounds; later ones only widen them. A shape's
    // prisms must therefore be appended one after another: with 5 already in the list, a
    // three-piece shape takes 5, 6 and 7.
    if (shape.prismCount == 0) {
        shape.firstPrism = static_cast<std::uint32_t>(prisms.size());
        shape.bounds = box;
    } else {
        shape.bounds.min = Vector3::Min(shape.bounds.min, box.min);
        shape.bounds.max = Vector3::Max(shape.bounds.max, box.max);
    }
    prisms.push_back(prism);
    ++shape.prismCount;
}

void RequireNotNegative(float value, const char* what) {
    // Written as a negated comparison, so NaN fails as well.
    if (!(value >= 0) || !std::isfinite(value)) {
        throw ArgumentOutOfRangeException(std::string(what) + " must be a finite number, at least 0");
    }
}

}  // namespace

void Collider::OnEnable() { detail::PhysicsWorld::Current().Add(*this); }

void Collider::OnDisable() { detail::PhysicsWorld::Current().Remove(*this); }

void SphereCollider::SetRadius(float radius) {
    RequireNotNegative(radius, "A sphere collider's radius");
    radius_ = radius;
}

void SphereCollider::BuildWorldShape(const Matrix4x4& toWorld, detail::WorldShape& shape,
                                     std::vector<detail::Prism8>&) const {
    shape.isSphere = true;
    shape.centre = toWorld.MultiplyPoint3x4(center_);
    // A sphere stays a sphere under uneven scale: radius 0.5 with scales 1, 3 and 2 becomes 1.5.
    shape.radius = radius_ * LargestScale(toWorld);
    const Vector3 reach(shape.radius, shape.radius, shape.radius);
    shape.bounds = {shape.centre - reach, shape.centre + reach};
}

void BoxCollider::SetSize(const Vector3& size) {
    RequireNotNegative(size.x, "A box collider's width");
    RequireNotNegative(size.y, "A box collider's height");
    RequireNotNegative(size.z, "A box collider's depth");
    // Stored only after all three edges pass, so a refused size leaves the old one whole.
    size_ = size;
}

void BoxCollider::BuildWorldShape(const Matrix4x4& toWorld, detail::WorldShape& shape,
                                  std::vector<detail::Prism8>& prisms) const {
    const Vector3 h = size_ / 2;
    // The bottom face, corner by corner around its edge. Size (2, 4, 6) about the origin gives x
    // of ±1 and z of ±3 at y = -2, swept up by 4 to y = 2.
    const Vector3 base[4] = {center_ + Vector3(-h.x, -h.y, -h.z), center_ + Vector3(h.x, -h.y, -h.z),
                             center_ + Vector3(h.x, -h.y, h.z), center_ + Vector3(-h.x, -h.y, h.z)};
    AppendPrism(toWorld, base, {0, size_.y, 0}, shape, prisms);
}

void AnnularSectorPrismCollider::SetShape(float innerRadius, float outerRadius, float angleSpan, float thickness,
                                          int segments) {
    if (!(thickness > 0) || !std::isfinite(thickness)) {
        throw ArgumentOutOfRangeException("ring piece thickness must be positive");
    }
    // Built before any field changes, so an exception here keeps the previous shape. A new outline
    // replaces the pointer, and copies that share the old one keep it.
    outline_ = std::make_shared<const std::vector<Render::Meshes::SectorQuad>>(
        Render::Meshes::AnnularSectorOutline(innerRadius, outerRadius, angleSpan, segments));
    innerRadius_ = innerRadius;
    outerRadius_ = outerRadius;
    angleSpan_ = angleSpan;
    thickness_ = thickness;
}

void AnnularSectorPrismCollider::BuildWorldShape(const Matrix4x4& toWorld, detail::WorldShape& shape,
                                                 std::vector<detail::Prism8>& prisms) const {
    if (!outline_) return;
    // The outline is the top face: the base is lowered by the thickness, then swept back up. Each
    // quad becomes a prism of its own, because a curved ring piece is not convex as a whole.
    const Vector3 down(0, -thickness_, 0);
    for (const auto& quad : *outline_) {
        const Vector3 base[4] = {quad.innerStart + down, quad.outerStart + down, quad.outerEnd + down,
                                 quad.innerEnd + down};
        AppendPrism(toWorld, base, {0, thickness_, 0}, shape, prisms);
    }
}

}  // namespace Platform
