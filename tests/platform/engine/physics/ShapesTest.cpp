/*
 * Checks the distance from a point to a prism in two ways. The first test cuts a ring piece's
 * outline into prisms and compares "distance is 0" with a ray-crossing count on the render mesh of
 * the same piece, point by point over a grid, so the physics shape and the drawn shape cannot
 * drift apart. The second test measures known distances from a unit cube.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/physics/detail/Shapes.h"
#include "platform/render/Mesh.h"

namespace Platform::detail {
namespace {

// Inside a closed mesh when a ray from the point crosses its surface an odd number of times.
bool InsideMesh(const Render::Mesh& mesh, const Vector3& p) {
    // A direction no face or edge of the shapes below lines up with.
    const Vector3 ray = Vector3(0.3127f, 0.8313f, 0.4591f).normalized();
    int crossings = 0;
    for (std::size_t i = 0; i < mesh.triangles.size(); i += 3) {
        const Vector3 a = mesh.vertices[mesh.triangles[i]];
        const Vector3 e1 = mesh.vertices[mesh.triangles[i + 1]] - a;
        const Vector3 e2 = mesh.vertices[mesh.triangles[i + 2]] - a;
        const Vector3 h = Vector3::Cross(ray, e2);
        const float det = Vector3::Dot(e1, h);
        // The ray runs parallel to the triangle's plane, so dividing by det would give huge or
        // infinite values.
        if (std::fabs(det) < 1e-9f) continue;
        const Vector3 s = p - a;
        // u and v place the hit within the triangle, and t is its distance along the ray. A
        // negative t lies behind the point and must not count.
        const float u = Vector3::Dot(s, h) / det;
        const Vector3 q = Vector3::Cross(s, e1);
        const float v = Vector3::Dot(ray, q) / det;
        const float t = Vector3::Dot(e2, q) / det;
        if (u >= 0 && v >= 0 && u + v <= 1 && t > 0) ++crossings;
    }
    return crossings % 2 == 1;
}

// Makes one prism per quad. Corners 0 to 3 are the bottom face and corner i + 4 lies straight
// above corner i.
std::vector<Prism8> Solid(const std::vector<Render::Meshes::SectorQuad>& outline, float thickness) {
    std::vector<Prism8> prisms;
    for (const auto& q : outline) {
        const Vector3 base[4] = {q.innerStart, q.outerStart, q.outerEnd, q.innerEnd};
        Prism8 prism;
        for (std::size_t i = 0; i < 4; ++i) {
            prism.corners[i] = base[i] + Vector3(0, -thickness, 0);
            prism.corners[i + 4] = base[i];
        }
        prisms.push_back(prism);
    }
    return prisms;
}

TEST(ShapesTest, RingPieceSolidsHoldExactlyThePointsTheirMeshEncloses) {
    struct Case {
        float inner, outer, span, thickness;
    };
    // The cases cover a normal piece, a wedge that reaches the centre, and a span of more than
    // half a turn, which is not convex as a whole.
    const Case cases[] = {{0.5f, 2.2f, 45, 0.2f}, {0, 1, 60, 0.5f}, {1, 2, 300, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.span);
        const Render::Mesh mesh = Render::Meshes::AnnularSectorPrism(c.inner, c.outer, c.span, c.thickness);
        const auto solid = Solid(Render::Meshes::AnnularSectorOutline(c.inner, c.outer, c.span), c.thickness);
        int inside = 0;
        // A grid that misses the mesh's own planes.
        for (float x = -2.31f; x < 2.3f; x += 0.1931f) {
            for (float z = -2.29f; z < 2.3f; z += 0.1787f) {
                for (float y = -0.53f; y < 0.1f; y += 0.1173f) {
                    const Vector3 p(x, y, z);
                    bool inSolid = false;
                    // The piece is the union of its prisms, so distance 0 to one of them is
                    // enough.
                    for (const Prism8& prism : solid) inSolid = inSolid || DistanceToPrism(prism, p) == 0;
                    ASSERT_EQ(inSolid, InsideMesh(mesh, p)) << p.ToString();
                    inside += inSolid;
                }
            }
        }
        // Guards against an empty comparison: two tests that both said "outside" everywhere would
        // agree too. With thickness 0.1 just one layer of the grid, y = -0.0608, lies in the
        // piece.
        EXPECT_GT(inside, 20);
    }
}

TEST(ShapesTest, DistancesToAPrismFromOutside) {
    // A unit cube from (0, 0, 0) to (1, 1, 1).
    Prism8 cube;
    const Vector3 base[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        cube.corners[i] = base[i];
        cube.corners[i + 4] = base[i] + Vector3(0, 1, 0);
    }
    struct Case {
        Vector3 point;
        float distance;
    };
    // The nearest feature differs by case: (0.5, 3, 0.5) is 2 above a face, (2, 2, 0.5) is 1 off
    // in x and y from an edge, and (2, 2, 2) is 1 off on three axes from a corner.
    const Case cases[] = {{{0.5f, 0.5f, 0.5f}, 0},      {{0.5f, 3, 0.5f}, 2},       {{-1, 0.5f, 0.5f}, 1},
                          {{2, 2, 0.5f}, std::sqrt(2.0f)}, {{2, 2, 2}, std::sqrt(3.0f)}, {{0.5f, 0.5f, -0.25f}, 0.25f}};
    for (const Case& c : cases) EXPECT_NEAR(DistanceToPrism(cube, c.point), c.distance, 1e-5f) << c.point.ToString();
}

}  // namespace
}  // namespace Platform::detail
