#pragma once

// Meshes of coloured triangles and the procedural shapes the game is built from.

#include "platform/base/Math.h"

#include <cstdint>
#include <vector>

namespace Platform::Render {

// A triangle's front is the side from which its corners run clockwise, as in the engine; renderers cull the
// back. Shading is flat: each triangle is lit by its own face normal, so vertices may be shared freely.
struct Mesh {
    std::vector<Vector3> vertices;
    // One per vertex, or empty for white.
    std::vector<Color32> colors;
    // One per vertex, or empty when the mesh is not textured; (0, 0) is the texture's bottom-left corner.
    std::vector<Vector2> uv;
    // Three vertex indices per triangle.
    std::vector<std::uint32_t> triangles;

    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // Throws ArgumentException when an index is out of range or colours or texture coordinates do not match
    // the vertices.
    void Validate() const;
    // Sets every vertex to one colour.
    void SetColor(Color32 color);
};

// Shapes centred as the engine's primitives are, in their own local space (Y up, +Z forward). Every shape
// is closed and faces outwards; texture coordinates span each face.
namespace Meshes {

// A box of the given edge lengths around the origin.
Mesh Box(Vector3 size = Vector3::one());

// A capped cylinder around the Y axis, from y = -height/2 to +height/2.
Mesh Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);

// A sphere around the origin, `segments` around the Y axis and `rings` from pole to pole.
Mesh UvSphere(float radius = 0.5f, int segments = 24, int rings = 12);

// A slice of a flat ring, the tower's ring piece. Its axis is the local Y axis through the origin: every
// point lies between `innerRadius` and `outerRadius` from it (an inner radius of 0 gives a pie slice). The
// slice spans `angleSpan` degrees centred on local +Z, from -angleSpan/2 to +angleSpan/2, angles growing
// from +Z towards +X as the engine's yaw does, so a piece turned by yaw θ is centred on direction θ. The
// top face lies at y = 0 and the bottom face at y = -thickness. `segments` 0 chooses one per 10 degrees.
// Throws ArgumentOutOfRangeException unless 0 <= innerRadius < outerRadius, 0 < angleSpan <= 360 and
// thickness > 0.
Mesh AnnularSectorPrism(float innerRadius, float outerRadius, float angleSpan, float thickness, int segments = 0);

// One segment of AnnularSectorPrism's top face at y = 0, its corners in order around it: the inner and outer
// corners where the segment starts, then the outer and inner corners where it ends. The prism is these quads
// extruded down by its thickness; the corners are the mesh's own vertices, bit for bit.
struct SectorQuad {
    Vector3 innerStart, outerStart, outerEnd, innerEnd;
};

// The segments of AnnularSectorPrism(innerRadius, outerRadius, angleSpan, thickness, segments), from the
// start of its span to the end, with the same checks.
std::vector<SectorQuad> AnnularSectorOutline(float innerRadius, float outerRadius, float angleSpan,
                                             int segments = 0);

}  // namespace Meshes

}  // namespace Platform::Render
