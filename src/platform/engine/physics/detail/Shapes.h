#pragma once

// The geometry of the overlap tests, in world space. Only the physics' own .cpp files include this.

#include <array>
#include <cstdint>

#include "platform/base/Math.h"

namespace Platform::detail {

// A convex solid with eight corners: a flat base of four corners in order around it (0-3; two may coincide, making
// a triangle), swept along one direction to its top (4-7 over 0-3). Boxes and the segments of ring pieces, each
// carried to world space by its transform.
struct Prism8 {
    std::array<Vector3, 8> corners;
};

struct Aabb {
    Vector3 min, max;

    bool Overlaps(const Aabb& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y &&
               min.z < other.max.z && other.min.z < max.z;
    }
    bool IsFinite() const;
};

struct WorldShape {
    bool isSphere = false;
    Vector3 centre;
    float radius = 0;
    // The prisms of the shape, in the world's buffer.
    std::uint32_t firstPrism = 0;
    std::uint32_t prismCount = 0;
    Aabb bounds;
    // Has a place in the world: a sphere or some prisms, at finite coordinates.
    bool usable = false;
};

Aabb BoundsOf(const Prism8& prism);
// The distance from the point to the solid: 0 inside it; infinity for a solid without any face (all corners
// on one line or in one point).
float DistanceToPrism(const Prism8& prism, const Vector3& point);
bool SphereOverlapsPrism(const Vector3& centre, float radius, const Prism8& prism);
// By separating axes: the faces of both and the crossings of their edges. Solids that only meet do not overlap.
bool PrismsOverlap(const Prism8& a, const Prism8& b);

}  // namespace Platform::detail
