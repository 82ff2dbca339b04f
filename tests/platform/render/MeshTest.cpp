/*
 * Builds shapes with the Meshes functions and checks them by geometry rather than against stored
 * vertex lists. One helper sums signed volumes, so a wrong size, a missing face or reversed
 * winding shows up in a single number; the other checks facing triangle by triangle, but only
 * holds for convex shapes. The remaining tests cover where a ring piece lies in its own space,
 * which arguments the builders refuse, and which damage Validate reports.
 */
#include "platform/render/Mesh.h"

#include "platform/base/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace Platform::Render {
namespace {

// Positive and equal to the enclosed volume when every triangle faces outwards.
float SignedVolume(const Mesh& mesh) {
    float volume = 0;
    for (std::size_t i = 0; i < mesh.triangles.size(); i += 3) {
        const Vector3 a = mesh.vertices[mesh.triangles[i]];
        const Vector3 b = mesh.vertices[mesh.triangles[i + 1]];
        const Vector3 c = mesh.vertices[mesh.triangles[i + 2]];
        // A triangle and the origin span a tetrahedron of signed volume a . (b x c) / 6. Over a
        // closed surface the parts outside the shape cancel, so the origin need not lie inside it.
        volume += Vector3::Dot(a, Vector3::Cross(b, c)) / 6;
    }
    return volume;
}

// Every triangle of a convex shape faces away from a point inside it.
void ExpectFacesOutwards(const Mesh& mesh) {
    Vector3 inside;
    // The mean of the vertices lies inside a convex solid, which gives the facing check its
    // reference point.
    for (const Vector3 v : mesh.vertices) inside += v / static_cast<float>(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.triangles.size(); i += 3) {
        const Vector3 a = mesh.vertices[mesh.triangles[i]];
        const Vector3 b = mesh.vertices[mesh.triangles[i + 1]];
        const Vector3 c = mesh.vertices[mesh.triangles[i + 2]];
        const Vector3 normal = Vector3::Cross(b - a, c - a);
        // A triangle with almost no area has no dependable normal, so its direction is not judged.
        if (normal.sqrMagnitude() < 1e-12f) continue;
        EXPECT_GT(Vector3::Dot(normal, (a + b + c) / 3 - inside), 0) << "triangle " << i / 3;
    }
}

TEST(MeshesTest, ShapesAreClosedFacingOutwardsWithTheirVolume) {
    const float pi = Mathf::PI;
    struct Case {
        const char* name;
        Mesh mesh;
        float volume;
        float tolerance;
        bool convex;
    };
    const Case cases[] = {
        {"box", Meshes::Box({1, 2, 3}), 6, 1e-4f, true},
        {"cylinder", Meshes::Cylinder(0.5f, 2, 64), pi * 0.25f * 2, 0.01f, true},
        {"sphere", Meshes::UvSphere(0.5f, 48, 24), 4.0f / 3 * pi * 0.125f, 0.01f, true},
        // A quarter of a ring 0.2 thick between radii 0.5 and 2.2.
        {"ring piece", Meshes::AnnularSectorPrism(0.5f, 2.2f, 90, 0.2f, 45), pi * (2.2f * 2.2f - 0.25f) / 4 * 0.2f,
         0.01f, false},
        {"pie slice", Meshes::AnnularSectorPrism(0, 1, 60, 0.5f, 30), pi / 6 * 0.5f, 0.005f, true},
        {"whole ring", Meshes::AnnularSectorPrism(1, 2, 360, 0.1f), pi * 3 * 0.1f, 0.02f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NO_THROW(c.mesh.Validate());
        // The tolerance is a fraction of the volume: the box may be off by 6 * 1e-4 = 0.0006.
        // Curved shapes get more room because flat facets only approximate them.
        EXPECT_NEAR(SignedVolume(c.mesh), c.volume, c.volume * c.tolerance);
        // Rings are left out: the mean vertex of a whole ring lies in its hole, and the inner wall
        // rightly faces towards it.
        if (c.convex) ExpectFacesOutwards(c.mesh);
    }
}

TEST(MeshesTest, RingPieceIsCentredOnForwardWithItsTopAtZero) {
    const Mesh piece = Meshes::AnnularSectorPrism(0.5f, 2.2f, 40, 0.2f);
    // Both start outside the expected range of -0.2 to 0, so the first vertex replaces them.
    float minY = 1, maxY = -1;
    for (const Vector3 v : piece.vertices) {
        const float radius = std::sqrt(v.x * v.x + v.z * v.z);
        EXPECT_GE(radius, 0.5f - 1e-4f);
        EXPECT_LE(radius, 2.2f + 1e-4f);
        // The yaw of the point, 0 along +Z and growing towards +X.
        EXPECT_LE(std::fabs(std::atan2(v.x, v.z) * Mathf::Rad2Deg), 20 + 1e-3f);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    EXPECT_FLOAT_EQ(maxY, 0);
    EXPECT_FLOAT_EQ(minY, -0.2f);
    // A piece turned by the engine's yaw of 90 degrees lies along +X.
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    EXPECT_GT((yaw * Vector3(0, 0, 1.3f)).x, 1.29f);
}

TEST(MeshesTest, RejectsImpossibleShapes) {
    const std::function<void()> cases[] = {
        [] {
            Meshes::Box({0, 1, 1});
        },
        [] { Meshes::Cylinder(0.5f, 2, 2); },
        [] { Meshes::UvSphere(-1); },
        [] { Meshes::AnnularSectorPrism(2, 1, 30, 0.1f); },
        [] { Meshes::AnnularSectorPrism(1, 1, 30, 0.1f); },
        [] { Meshes::AnnularSectorPrism(0.5f, 1, 0, 0.1f); },
        [] { Meshes::AnnularSectorPrism(0.5f, 1, 361, 0.1f); },
        [] { Meshes::AnnularSectorPrism(0.5f, 1, 30, 0); },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The lambdas carry no names, so the index tells which case failed.
        SCOPED_TRACE(i);
        EXPECT_THROW(cases[i](), ArgumentOutOfRangeException);
    }
}

TEST(MeshTest, ValidateFindsBrokenMeshes) {
    Mesh mesh = Meshes::Box();
    // Three indices are added so that the count stays a multiple of three and 999, beyond the
    // box's vertices, is the fault under test.
    mesh.triangles.push_back(999);
    mesh.triangles.push_back(0);
    mesh.triangles.push_back(1);
    EXPECT_THROW(mesh.Validate(), ArgumentException);
    // A fresh box removes the bad indices, leaving the missing colour as the only fault.
    mesh = Meshes::Box();
    mesh.colors.pop_back();
    EXPECT_THROW(mesh.Validate(), ArgumentException);
}

}  // namespace
}  // namespace Platform::Render
