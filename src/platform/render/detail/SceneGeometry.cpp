/*
 * Projects the scene to screen triangles on the CPU and builds the background quads.
 * ScenePipeline::Append sets the camera state its helpers read, lets each mesh and sprite add to
 * triangles_, then emits them from far to near, since the emitted vertices carry no depth. The
 * work happens in view space, with the camera at the origin and z growing away from it. Clipping
 * at the near plane must come before Project, which divides by z.
 */
#include "platform/render/detail/Geometry.h"

#include <algorithm>
#include <cmath>

namespace Platform::Render::detail {

namespace {

// A corner in view space. Colour and uv are cut together with the position here, where they vary
// linearly along an edge; after the division by z they would not.
struct ViewVertex {
    Vector3 position;
    Color color;
    Vector2 uv;
};

ViewVertex Between(const ViewVertex& a, const ViewVertex& b, float t) {
    return {Vector3::LerpUnclamped(a.position, b.position, t), Color::LerpUnclamped(a.color, b.color, t),
            Vector2::LerpUnclamped(a.uv, b.uv, t)};
}

// Keeps the part of the triangle at or beyond the near plane: 0, 3 or 4 corners.
int ClipNear(const ViewVertex (&in)[3], float nearPlane, ViewVertex (&out)[4]) {
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        const ViewVertex& a = in[i];
        const ViewVertex& b = in[(i + 1) % 3];
        const bool aIn = a.position.z >= nearPlane;
        const bool bIn = b.position.z >= nearPlane;
        if (aIn) out[count++] = a;
        // The edge crosses the plane, so the depths differ and the division is never by zero. With
        // the plane at 1, a at 0.5 and b at 3, t is 0.5 / 2.5 = 0.2. Walking the edges in order
        // keeps the winding; one corner inside gives 3 corners, two give 4.
        if (aIn != bIn) out[count++] = Between(a, b, (nearPlane - a.position.z) / (b.position.z - a.position.z));
    }
    return count;
}

// Needs z above zero. Maps -1..1 to the screen and flips y and v, because view space and mesh uvs
// count upwards while Vertex counts from the top. A point on the view axis lands at (270, 480) on
// a 540 by 960 screen.
Vertex Project(const ViewVertex& p, float focalX, float focalY, PixelSize screen) {
    return {(p.position.x * focalX / p.position.z + 1) * 0.5f * static_cast<float>(screen.width),
            (1 - p.position.y * focalY / p.position.z) * 0.5f * static_cast<float>(screen.height), Color32(p.color),
            p.uv.x, 1 - p.uv.y};
}

// Light scales the colour and is capped at 1; alpha stays the base's, so lighting cannot change
// transparency.
Color Shade(Color base, Color light) {
    return {std::min(1.0f, base.r * light.r), std::min(1.0f, base.g * light.g), std::min(1.0f, base.b * light.b),
            base.a};
}

}  // namespace

void AppendBackground(const Background& background, PixelSize screen, bool bands, DrawList& out) {
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    out.Begin(nullptr, false, std::nullopt);
    // Bands can only show a vertical blend, so different colours on the left and right need the
    // single blended quad.
    if (!bands || background.topLeft != background.topRight || background.bottomLeft != background.bottomRight) {
        const Vertex tl{0, 0, background.topLeft, 0, 0};
        const Vertex tr{w, 0, background.topRight, 1, 0};
        const Vertex br{w, h, background.bottomRight, 1, 1};
        const Vertex bl{0, h, background.bottomLeft, 0, 1};
        out.Quad(tl, tr, br, bl);
        return;
    }
    // One band of one colour per row of pixels: what interpolation would give, and far cheaper for a software
    // rasteriser than blending colours across the screen.
    for (int row = 0; row < screen.height; ++row) {
        // Sampled at the row's centre: a screen 4 pixels high gets t = 0.125, 0.375, 0.625 and
        // 0.875.
        const float t = (static_cast<float>(row) + 0.5f) / h;
        const Color32 c = Color::LerpUnclamped(background.topLeft, background.bottomLeft, t);
        const float y0 = static_cast<float>(row);
        const float y1 = y0 + 1;
        out.Quad({0, y0, c, 0, 0}, {w, y0, c, 0, 0}, {w, y1, c, 0, 0}, {0, y1, c, 0, 0});
    }
}

std::uint32_t ScenePipeline::TextureIndex(const std::shared_ptr<const Texture>& texture) {
    // Slot 0 is the null texture that Append puts there, so the search starts at 1 and 0 always
    // means untextured.
    if (!texture) return 0;
    for (std::uint32_t i = 1; i < textures_.size(); ++i) {
        if (textures_[i] == texture) return i;
    }
    textures_.push_back(texture);
    return static_cast<std::uint32_t>(textures_.size() - 1);
}

void ScenePipeline::Append(const Frame& frame, PixelSize screen, DrawList& out, RenderStats& stats) {
    if (!frame.camera || screen.width <= 0 || screen.height <= 0) return;
    const CameraView& camera = *frame.camera;
    screen_ = screen;
    view_ = camera.worldToCameraMatrix();
    nearPlane_ = camera.nearClipPlane;
    farPlane_ = camera.farClipPlane;
    // Scale that puts the top edge of the vertical field of view at 1: 60 degrees gives about
    // 1.732. The horizontal scale is this times height over width, about 3.079 at 540 by 960, so
    // shapes keep their proportions.
    const float focal = 1.0f / std::tan(camera.fieldOfView * Mathf::Deg2Rad / 2);
    focalY_ = focal;
    focalX_ = focal * static_cast<float>(screen.height) / static_cast<float>(screen.width);
    textures_.assign(1, nullptr);
    triangles_.clear();

    for (const MeshDraw& draw : frame.meshes) AppendMesh(draw, frame, stats);
    for (const SpriteDraw& draw : frame.sprites) AppendSprite(draw, stats);

    order_.resize(triangles_.size());
    for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // Sorts indices rather than the much larger triangles. Greater depth comes first; on equal
    // depths the stable sort keeps the order of arrival, meshes before sprites and each in frame
    // order, so ties do not flicker between frames.
    std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Triangle& x = triangles_[a];
        const Triangle& y = triangles_[b];
        if (x.objectDepth != y.objectDepth) return x.objectDepth > y.objectDepth;
        return x.depth > y.depth;
    });
    for (const std::uint32_t i : order_) {
        const Triangle& t = triangles_[i];
        // Only neighbours in the sorted order can share a batch, so textures that alternate in
        // depth cost one draw call for each change.
        out.Begin(textures_[t.texture], false, std::nullopt);
        out.Triangle(t.corners[0], t.corners[1], t.corners[2]);
    }
    stats.trianglesDrawn += static_cast<int>(triangles_.size());
    // Lets go of the shared ownership, so the pipeline itself keeps no texture alive between
    // frames.
    textures_.clear();
}

void ScenePipeline::AppendMesh(const MeshDraw& draw, const Frame& frame, RenderStats& stats) {
    if (!draw.mesh) return;
    const Mesh& mesh = *draw.mesh;
    const Matrix4x4 toView = view_ * draw.localToWorld;
    viewPositions_.resize(mesh.vertices.size());
    Vector3 low{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    Vector3 high = -low;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        viewPositions_[i] = toView.MultiplyPoint3x4(mesh.vertices[i]);
        low = Vector3::Min(low, viewPositions_[i]);
        high = Vector3::Max(high, viewPositions_[i]);
    }
    // The centre of the mesh's bounds as the camera sees them.
    const float objectDepth = (low.z + high.z) / 2;

    // Colours and uvs count only when there is one per vertex; otherwise the mesh is white or
    // untextured, and the lookups by index below stay in range.
    const bool colored = mesh.colors.size() == mesh.vertices.size();
    const bool textured = draw.texture && mesh.uv.size() == mesh.vertices.size();
    const std::uint32_t texture = textured ? TextureIndex(draw.texture) : 0;
    Vector3 toLight;
    Color lightColor = Color::clear();
    if (draw.lit && frame.light) {
        // Negated to point at the light, and turned into view space to match the normals below.
        // Without a light, lightColor stays clear and only the ambient light remains.
        toLight = -view_.MultiplyVector(frame.light->direction).normalized();
        lightColor = frame.light->color * frame.light->intensity;
    }
    const std::size_t count = mesh.triangles.size() / 3;
    stats.sceneTriangles += static_cast<int>(count);

    for (std::size_t t = 0; t < count; ++t) {
        const std::uint32_t* index = &mesh.triangles[t * 3];
        // A triangle with an index past the vertices is skipped; the rest of the mesh is still
        // drawn.
        if (index[0] >= viewPositions_.size() || index[1] >= viewPositions_.size() ||
            index[2] >= viewPositions_.size()) {
            continue;
        }
        const Vector3& a = viewPositions_[index[0]];
        const Vector3& b = viewPositions_[index[1]];
        const Vector3& c = viewPositions_[index[2]];
        // Dropped only when all three corners are outside. A triangle that straddles the far plane
        // is drawn whole, while one that straddles the near plane is cut below.
        if (a.z < nearPlane_ && b.z < nearPlane_ && c.z < nearPlane_) continue;
        if (a.z > farPlane_ && b.z > farPlane_ && c.z > farPlane_) continue;
        Vector3 normal = Vector3::Cross(b - a, c - a);
        // Negative for corners that run clockwise on screen: (0,0,5), (0,1,5), (1,0,5) have the
        // normal (0,0,-1), giving -5. Zero means edge-on or without area, which is dropped even
        // for double-sided meshes.
        const float facing = Vector3::Dot(normal, a);
        // The camera sits at the view-space origin: a front face looks back at it.
        if (facing >= 0 && !(draw.doubleSided && facing > 0)) continue;

        Color light = Color::white();
        if (draw.lit) {
            // A back face of a double-sided mesh gets its normal turned towards the camera, so it
            // is lit on the side that is seen. One normal per triangle gives flat shading.
            normal = normal.normalized() * (facing < 0 ? 1.0f : -1.0f);
            const float lambert = std::max(0.0f, Vector3::Dot(normal, toLight));
            light = frame.ambientLight + lightColor * lambert;
        }
        ViewVertex corners[3];
        for (int k = 0; k < 3; ++k) {
            const Color vertex = colored ? Color(mesh.colors[index[k]]) : Color::white();
            corners[k] = {viewPositions_[index[k]], Shade(vertex * draw.color, light),
                          textured ? mesh.uv[index[k]] : Vector2{}};
        }
        ViewVertex clipped[4];
        const int n = ClipNear(corners, nearPlane_, clipped);
        if (n < 3) continue;

        Vertex projected[4];
        bool left = true, right = true, above = true, below = true;
        for (int k = 0; k < n; ++k) {
            projected[k] = Project(clipped[k], focalX_, focalY_, screen_);
            left = left && projected[k].x < 0;
            right = right && projected[k].x > static_cast<float>(screen_.width);
            above = above && projected[k].y < 0;
            below = below && projected[k].y > static_cast<float>(screen_.height);
        }
        // Culls only when all corners lie past the same edge. A large triangle can cover the
        // screen with every corner outside it, so corners past different edges do not count.
        if (left || right || above || below) continue;
        // Taken from the uncut corners, so both pieces of a clipped triangle sort together.
        const float depth = (a.z + b.z + c.z) / 3;
        triangles_.push_back({objectDepth, depth, texture, {projected[0], projected[1], projected[2]}});
        // Four corners form a convex shape, split as a fan from corner 0.
        if (n == 4) triangles_.push_back({objectDepth, depth, texture, {projected[0], projected[2], projected[3]}});
    }
}

void ScenePipeline::AppendSprite(const SpriteDraw& draw, RenderStats& stats) {
    stats.sceneTriangles += 2;
    // The pivot is a fraction of the size: 0.5 on a width of 2 gives x from -1 to 1, with the
    // pivot at the local origin.
    const float x0 = -draw.pivot.x * draw.size.x;
    const float y0 = -draw.pivot.y * draw.size.y;
    const float x1 = x0 + draw.size.x;
    const float y1 = y0 + draw.size.y;
    const Vector2 local[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    const Vector2 uv[4] = {{draw.uv.xMin(), draw.uv.yMin()},
                           {draw.uv.xMin(), draw.uv.yMax()},
                           {draw.uv.xMax(), draw.uv.yMax()},
                           {draw.uv.xMax(), draw.uv.yMin()}};
    ViewVertex corners[4];
    const Matrix4x4 toView = view_ * draw.localToWorld;
    // The pivot in view space, which also serves as the sprite's depth for sorting.
    const Vector3 centre = toView.MultiplyPoint3x4(Vector3::zero());
    for (int k = 0; k < 4; ++k) {
        Vector3 p;
        if (draw.billboard) {
            // Adding the offsets along the view axes makes the sprite face the camera. The
            // transform's rotation is dropped, and only its scale is kept, as the lengths of its
            // first two columns.
            const float sx = draw.localToWorld.GetColumn3(0).magnitude();
            const float sy = draw.localToWorld.GetColumn3(1).magnitude();
            p = centre + Vector3(local[k].x * sx, local[k].y * sy, 0);
        } else {
            p = toView.MultiplyPoint3x4(Vector3(local[k].x, local[k].y, 0));
        }
        corners[k] = {p, draw.color, uv[k]};
    }
    const std::uint32_t texture = TextureIndex(draw.texture);
    const int halves[2][3] = {{0, 1, 2}, {0, 2, 3}};
    // Each half is clipped on its own. There is no facing test, so a sprite shows from both sides,
    // and no light is applied.
    for (const auto& half : halves) {
        const ViewVertex triangle[3] = {corners[half[0]], corners[half[1]], corners[half[2]]};
        ViewVertex clipped[4];
        const int n = ClipNear(triangle, nearPlane_, clipped);
        // The far test uses the pivot alone, so a sprite vanishes as a whole.
        if (n < 3 || centre.z > farPlane_) continue;
        Vertex projected[4];
        for (int k = 0; k < n; ++k) projected[k] = Project(clipped[k], focalX_, focalY_, screen_);
        // All pieces share one depth, so the stable sort leaves them in this order.
        triangles_.push_back({centre.z, centre.z, texture, {projected[0], projected[1], projected[2]}});
        if (n == 4) triangles_.push_back({centre.z, centre.z, texture, {projected[0], projected[2], projected[3]}});
    }
}

}  // namespace Platform::Render::detail
