#include "platform/engine/physics/detail/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform::detail {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The faces of a Prism8 by its corners, each in order around it: base, top, then the four sides.
constexpr int kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};

// Newell's normal of a polygon: its area's direction and twice its size, exact for flat polygons and robust when
// corners coincide.
Vector3 PolygonNormal(const Vector3* v, int count) {
    Vector3 n;
    for (int i = 0; i < count; ++i) {
        const Vector3& a = v[i];
        const Vector3& b = v[(i + 1) % count];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float length2 = ab.sqrMagnitude();
    if (length2 <= 0) return a;
    const float t = std::clamp(Vector3::Dot(p - a, ab) / length2, 0.0f, 1.0f);
    return a + ab * t;
}

// The nearest point of a flat convex polygon, given its unit normal.
Vector3 ClosestOnPolygon(const Vector3& p, const Vector3* v, int count, const Vector3& normal) {
    const Vector3 onPlane = p - normal * Vector3::Dot(normal, p - v[0]);
    bool inside = true;
    for (int i = 0; i < count && inside; ++i) {
        const Vector3 edge = v[(i + 1) % count] - v[i];
        // Corners run anticlockwise about the normal (PolygonNormal's orientation), so inside is on the left.
        if (Vector3::Dot(Vector3::Cross(edge, onPlane - v[i]), normal) < 0) inside = false;
    }
    if (inside) return onPlane;
    Vector3 best = v[0];
    float bestDistance = kInfinity;
    for (int i = 0; i < count; ++i) {
        const Vector3 q = ClosestOnSegment(p, v[i], v[(i + 1) % count]);
        const float d = (q - p).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = q;
        }
    }
    return best;
}

void Project(const Prism8& prism, const Vector3& axis, float& min, float& max) {
    min = max = Vector3::Dot(prism.corners[0], axis);
    for (std::size_t i = 1; i < prism.corners.size(); ++i) {
        const float d = Vector3::Dot(prism.corners[i], axis);
        min = std::min(min, d);
        max = std::max(max, d);
    }
}

// The four edges of the base and the sweep.
std::array<Vector3, 5> EdgeDirections(const Prism8& prism) {
    const auto& c = prism.corners;
    return {c[1] - c[0], c[2] - c[1], c[3] - c[2], c[0] - c[3], c[4] - c[0]};
}

float Scale(const Prism8& prism) {
    const Aabb box = BoundsOf(prism);
    return std::max({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z});
}

}  // namespace

bool Aabb::IsFinite() const {
    return std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(min.z) && std::isfinite(max.x) &&
           std::isfinite(max.y) && std::isfinite(max.z);
}

Aabb BoundsOf(const Prism8& prism) {
    Aabb box{prism.corners[0], prism.corners[0]};
    for (const Vector3& c : prism.corners) {
        box.min = Vector3::Min(box.min, c);
        box.max = Vector3::Max(box.max, c);
    }
    return box;
}

float DistanceToPrism(const Prism8& prism, const Vector3& point) {
    Vector3 centroid;
    for (const Vector3& c : prism.corners) centroid += c / 8.0f;
    // A face thinner than this (relative to the solid's size) has no direction.
    const float size = Scale(prism);
    const float tinyArea = size * size * 1e-10f;

    bool inside = true;
    bool anyFace = false;
    float nearest = kInfinity;
    for (const auto& face : kFaces) {
        const Vector3 v[4] = {prism.corners[face[0]], prism.corners[face[1]], prism.corners[face[2]],
                              prism.corners[face[3]]};
        const Vector3 area = PolygonNormal(v, 4);
        const float length = area.magnitude();
        if (!(length > tinyArea)) continue;
        anyFace = true;
        const Vector3 normal = area / length;
        const Vector3 faceCentre = (v[0] + v[1] + v[2] + v[3]) / 4.0f;
        // Seen from outside when the normal points away from the solid's centre.
        const float outwards = Vector3::Dot(normal, faceCentre - centroid) >= 0 ? 1.0f : -1.0f;
        if (Vector3::Dot(normal, point - v[0]) * outwards <= 0) continue;
        inside = false;
        nearest = std::min(nearest, (ClosestOnPolygon(point, v, 4, normal) - point).magnitude());
    }
    if (!anyFace) return kInfinity;
    return inside ? 0.0f : nearest;
}

bool SphereOverlapsPrism(const Vector3& centre, float radius, const Prism8& prism) {
    return DistanceToPrism(prism, centre) < radius;
}

bool PrismsOverlap(const Prism8& a, const Prism8& b) {
    const std::array<Vector3, 5> ea = EdgeDirections(a);
    const std::array<Vector3, 5> eb = EdgeDirections(b);
    const float scale = std::max(Scale(a), Scale(b));
    const float tiny = scale * scale * scale * scale * 1e-12f;
    bool anyAxis = false;
    auto separates = [&](const Vector3& axis) {
        if (!(axis.sqrMagnitude() > tiny)) return false;
        anyAxis = true;
        float minA, maxA, minB, maxB;
        Project(a, axis, minA, maxA);
        Project(b, axis, minB, maxB);
        return maxA <= minB || maxB <= minA;
    };
    // Face normals: the base (from two pairs of its edges, one of which survives a triangle) and the sides.
    for (const auto* e : {&ea, &eb}) {
        if (separates(Vector3::Cross((*e)[0], (*e)[1])) || separates(Vector3::Cross((*e)[2], (*e)[3]))) return false;
        for (int i = 0; i < 4; ++i) {
            if (separates(Vector3::Cross((*e)[static_cast<std::size_t>(i)], (*e)[4]))) return false;
        }
    }
    for (const Vector3& da : ea) {
        for (const Vector3& db : eb) {
            if (separates(Vector3::Cross(da, db))) return false;
        }
    }
    return anyAxis;
}

}  // namespace Platform::detail
