/*
 * Checks meshes and builds the procedural shapes. Each shape function validates its sizes, then
 * hands corner positions and texture coordinates to a Builder, which collects them, splits faces
 * into triangles and settles their winding from an outward direction. Finish colours the result
 * and gives it away. The ring prism takes its top corners from AnnularSectorOutline and derives
 * its other faces by lowering them.
 */
#include "platform/render/Mesh.h"

#include "platform/base/Exception.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace Platform::Render {

// Empty colours and texture coordinates pass, as does a mesh with no vertices and no triangles.
// Indices are unsigned, so one upper bound per index is enough.
void Mesh::Validate() const {
    if (triangles.size() % 3 != 0) throw ArgumentException("triangle indices must come in threes");
    if (!colors.empty() && colors.size() != vertices.size())
        throw ArgumentException("a mesh needs one colour per vertex");
    if (!uv.empty() && uv.size() != vertices.size())
        throw ArgumentException("a mesh needs one texture coordinate per vertex");
    for (const auto index : triangles) {
        if (index >= vertices.size())
            throw ArgumentException("triangle index " + std::to_string(index) + " is out of range");
    }
}

// Sizes the colours to the vertices present now. Vertices added afterwards have no colour, and
// Validate then throws until this is called again.
void Mesh::SetColor(Color32 color) { colors.assign(vertices.size(), color); }

namespace Meshes {

namespace {

// Adds faces as triangle fans and turns each one so that its front looks along the given outward direction.
class Builder {
public:
    // Never merges equal positions, so corners that meet at an edge can carry different texture
    // coordinates. The returned index is what Face expects.
    std::uint32_t Vertex(Vector3 position, Vector2 uv) {
        mesh_.vertices.push_back(position);
        mesh_.uv.push_back(uv);
        return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
    }

    // Corners must run in order around a convex face, in either direction, and the first three
    // must not lie on one line, since they alone give the normal. `outward` needs only to point to
    // the outer side; its length does not matter.
    void Face(std::initializer_list<std::uint32_t> corners, Vector3 outward) {
        const std::uint32_t* c = corners.begin();
        const auto& v = mesh_.vertices;
        const Vector3 normal = Vector3::Cross(v[c[1]] - v[c[0]], v[c[2]] - v[c[0]]);
        // In the left-handed space, corners running clockwise as seen from the front give a normal
        // towards the viewer. A negative dot product therefore means the given order shows its
        // back.
        const bool flip = Vector3::Dot(normal, outward) < 0;
        // Corners 0, 1, 2, 3 give triangles 0 1 2 and 0 2 3, or 0 2 1 and 0 3 2 when flipped.
        for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
            mesh_.triangles.push_back(c[0]);
            mesh_.triangles.push_back(flip ? c[i + 1] : c[i]);
            mesh_.triangles.push_back(flip ? c[i] : c[i + 1]);
        }
    }

    Mesh Finish() {
        // White leaves the colour of a MeshDraw unchanged when the two are multiplied. It must
        // come after the last Vertex call to cover all vertices.
        mesh_.SetColor({255, 255, 255, 255});
        // A member is not moved implicitly on return, so the move is spelled out to avoid a copy.
        // The builder is spent afterwards.
        return std::move(mesh_);
    }

private:
    Mesh mesh_;
};

// The direction of yaw `degrees`: 0 is +Z, 90 is +X.
Vector3 Heading(float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    return {std::sin(a), 0, std::cos(a)};
}

void RequirePositive(float value, const char* what) {
    // Written as a negated comparison so that NaN is refused as well.
    if (!(value > 0)) throw ArgumentOutOfRangeException(std::string(what) + " must be positive");
}

}  // namespace

Mesh Box(Vector3 size) {
    RequirePositive(size.x, "box width");
    RequirePositive(size.y, "box height");
    RequirePositive(size.z, "box depth");
    const Vector3 h = size / 2;
    Builder b;
    // Each face by its outward normal and the axes that are "up" and "right" seen from outside.
    const Vector3 normals[] = {Vector3::right(), Vector3::left(),    Vector3::up(),
                               Vector3::down(),  Vector3::forward(), Vector3::back()};
    for (const Vector3 n : normals) {
        // For the top and bottom faces the Y axis is parallel to the normal and the cross product
        // below would be zero, so +Z serves as their "up".
        const Vector3 up = std::fabs(n.y) > 0.5f ? Vector3::forward() : Vector3::up();
        // For the +Z face this gives -X, which is to the right when looking at that face from
        // outside.
        const Vector3 right = Vector3::Cross(n, up);
        // Centre of the face, with u and v its half edges. For a 2 x 4 x 6 box, the +X face has c
        // = (1, 0, 0), u = (0, 0, 3) and v = (0, 2, 0), so its bottom-left corner is (1, -2, -3).
        const Vector3 c = Vector3::Scale(n, h);
        const Vector3 u = Vector3::Scale(right, h);
        const Vector3 v = Vector3::Scale(up, h);
        const auto bl = b.Vertex(c - u - v, {0, 0});
        const auto tl = b.Vertex(c - u + v, {0, 1});
        const auto tr = b.Vertex(c + u + v, {1, 1});
        const auto br = b.Vertex(c + u - v, {1, 0});
        b.Face({bl, tl, tr, br}, n);
    }
    return b.Finish();
}

Mesh Cylinder(float radius, float height, int segments) {
    RequirePositive(radius, "cylinder radius");
    RequirePositive(height, "cylinder height");
    if (segments < 3) throw ArgumentOutOfRangeException("a cylinder needs at least 3 segments");
    const float top = height / 2;
    Builder b;
    const auto topCentre = b.Vertex({0, top, 0}, {0.5f, 0.5f});
    const auto bottomCentre = b.Vertex({0, -top, 0}, {0.5f, 0.5f});
    for (int i = 0; i < segments; ++i) {
        // Computed from the index rather than by adding up steps, so rounding does not accumulate
        // and neighbouring segments agree on their common edge.
        const float a0 = 360.0f * i / segments;
        const float a1 = 360.0f * (i + 1) / segments;
        const Vector3 d0 = Heading(a0) * radius;
        const Vector3 d1 = Heading(a1) * radius;
        const float u0 = static_cast<float>(i) / segments;
        const float u1 = static_cast<float>(i + 1) / segments;
        // Each segment has its own side corners. At the seam the last segment ends at u = 1 while
        // the first starts at u = 0, so the texture wraps once without running backwards.
        const auto s00 = b.Vertex(d0 + Vector3(0, -top, 0), {u0, 0});
        const auto s01 = b.Vertex(d0 + Vector3(0, top, 0), {u0, 1});
        const auto s11 = b.Vertex(d1 + Vector3(0, top, 0), {u1, 1});
        const auto s10 = b.Vertex(d1 + Vector3(0, -top, 0), {u1, 0});
        b.Face({s00, s01, s11, s10}, Heading((a0 + a1) / 2));
        // Maps the cap's circle into the unit square: a rim point at yaw 90 is (radius, 0, 0) and
        // lands on (1, 0.5).
        const Vector2 c0{0.5f + d0.x / (2 * radius), 0.5f + d0.z / (2 * radius)};
        const Vector2 c1{0.5f + d1.x / (2 * radius), 0.5f + d1.z / (2 * radius)};
        b.Face({topCentre, b.Vertex(d0 + Vector3(0, top, 0), c0), b.Vertex(d1 + Vector3(0, top, 0), c1)},
               Vector3::up());
        b.Face({bottomCentre, b.Vertex(d0 + Vector3(0, -top, 0), c0), b.Vertex(d1 + Vector3(0, -top, 0), c1)},
               Vector3::down());
    }
    return b.Finish();
}

Mesh UvSphere(float radius, int segments, int rings) {
    RequirePositive(radius, "sphere radius");
    if (segments < 3 || rings < 2) throw ArgumentOutOfRangeException("a sphere needs 3 segments and 2 rings");
    Builder b;
    auto point = [&](int ring, int segment) {
        // Ring 0 is the south pole at -90 degrees and ring `rings` the north pole; with 12 rings,
        // ring 6 is the equator.
        const float lat = (-90.0f + 180.0f * ring / rings) * Mathf::Deg2Rad;
        const Vector3 heading = Heading(360.0f * segment / segments);
        const Vector3 p = heading * (radius * std::cos(lat)) + Vector3(0, radius * std::sin(lat), 0);
        return b.Vertex(p, {static_cast<float>(segment) / segments, static_cast<float>(ring) / rings});
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // The direction through the middle of the patch tells Face which side is out. With 12
            // rings the lowest patch has its middle at -82.5 degrees.
            const float midLat = (-90.0f + 180.0f * (r + 0.5f) / rings) * Mathf::Deg2Rad;
            const Vector3 outward =
                Heading(360.0f * (s + 0.5f) / segments) * std::cos(midLat) + Vector3(0, std::sin(midLat), 0);
            // At a pole two corners of a patch coincide, so a triangle is used. A quad at the
            // north pole would start with three corners that span no area, leaving Face no normal
            // to judge the winding by.
            if (r == 0) {
                b.Face({point(0, s), point(1, s), point(1, s + 1)}, outward);
            } else if (r == rings - 1) {
                b.Face({point(r, s), point(r + 1, s), point(r, s + 1)}, outward);
            } else {
                b.Face({point(r, s), point(r + 1, s), point(r + 1, s + 1), point(r, s + 1)}, outward);
            }
        }
    }
    return b.Finish();
}

std::vector<SectorQuad> AnnularSectorOutline(float innerRadius, float outerRadius, float angleSpan, int segments) {
    if (!(innerRadius >= 0 && innerRadius < outerRadius))
        throw ArgumentOutOfRangeException("a ring piece needs 0 <= inner radius < outer radius");
    if (!(angleSpan > 0 && angleSpan <= 360))
        throw ArgumentOutOfRangeException("a ring piece spans more than 0 and at most 360 degrees");
    // Rounds up, so no segment exceeds 10 degrees: a span of 45 gives 5 segments of 9 degrees.
    if (segments <= 0) segments = std::max(1, static_cast<int>(std::ceil(angleSpan / 10.0f)));

    std::vector<SectorQuad> quads;
    quads.reserve(static_cast<std::size_t>(segments));
    // Centres the span on +Z: 90 degrees in 9 segments runs from -45 in steps of 10.
    const float first = -angleSpan / 2;
    const float step = angleSpan / segments;
    for (int i = 0; i < segments; ++i) {
        const float a0 = first + step * i;
        const float a1 = a0 + step;
        quads.push_back({Heading(a0) * innerRadius, Heading(a0) * outerRadius, Heading(a1) * outerRadius,
                         Heading(a1) * innerRadius});
    }
    return quads;
}

Mesh AnnularSectorPrism(float innerRadius, float outerRadius, float angleSpan, float thickness, int segments) {
    // Also checks the radii and the span, and yields at least one quad, so front() and back()
    // below are valid.
    const std::vector<SectorQuad> quads = AnnularSectorOutline(innerRadius, outerRadius, angleSpan, segments);
    RequirePositive(thickness, "ring piece thickness");

    Builder b;
    const Vector3 down{0, -thickness, 0};
    // Lays the texture over the full disc of the outer radius, so a piece shows the part of the
    // picture it covers. The bottom face uses the same coordinates as the top.
    auto planar = [&](Vector3 p) { return Vector2{0.5f + p.x / (2 * outerRadius), 0.5f + p.z / (2 * outerRadius)}; };
    const int count = static_cast<int>(quads.size());
    for (int i = 0; i < count; ++i) {
        const auto& [in0, out0, out1, in1] = quads[static_cast<std::size_t>(i)];
        b.Face({b.Vertex(in0, planar(in0)), b.Vertex(out0, planar(out0)), b.Vertex(out1, planar(out1)),
                b.Vertex(in1, planar(in1))},
               Vector3::up());
        b.Face({b.Vertex(in0 + down, planar(in0)), b.Vertex(out0 + down, planar(out0)),
                b.Vertex(out1 + down, planar(out1)), b.Vertex(in1 + down, planar(in1))},
               Vector3::down());
        const float u0 = static_cast<float>(i) / count;
        const float u1 = static_cast<float>(i + 1) / count;
        // Outwards through the middle of the segment.
        const Vector3 mid = (out0 + out1).normalized();
        b.Face({b.Vertex(out0 + down, {u0, 0}), b.Vertex(out0, {u0, 1}), b.Vertex(out1, {u1, 1}),
                b.Vertex(out1 + down, {u1, 0})},
               mid);
        // With an inner radius of 0 both inner corners lie on the axis, so this wall would have no
        // width.
        if (innerRadius > 0) {
            b.Face({b.Vertex(in0 + down, {u0, 0}), b.Vertex(in0, {u0, 1}), b.Vertex(in1, {u1, 1}),
                    b.Vertex(in1 + down, {u1, 0})},
                   -mid);
        }
    }
    // In a full ring the two ends meet, and faces there would lie hidden inside the solid.
    if (angleSpan < 360) {
        // The end faces look back along the start and on along the end of the span.
        const SectorQuad& start = quads.front();
        const SectorQuad& end = quads.back();
        // For a start edge along +Z the cross product gives -X, towards smaller yaw; the reversed
        // product for the end edge gives +X, towards larger yaw.
        b.Face({b.Vertex(start.innerStart + down, {0, 0}), b.Vertex(start.innerStart, {0, 1}),
                b.Vertex(start.outerStart, {1, 1}), b.Vertex(start.outerStart + down, {1, 0})},
               Vector3::Cross(start.outerStart - start.innerStart, Vector3::up()));
        b.Face({b.Vertex(end.innerEnd + down, {0, 0}), b.Vertex(end.innerEnd, {0, 1}), b.Vertex(end.outerEnd, {1, 1}),
                b.Vertex(end.outerEnd + down, {1, 0})},
               Vector3::Cross(Vector3::up(), end.outerEnd - end.innerEnd));
    }
    return b.Finish();
}

}  // namespace Meshes

}  // namespace Platform::Render
