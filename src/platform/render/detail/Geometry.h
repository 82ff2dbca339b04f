#pragma once

// Turns a frame's contents into backend triangles: the scene projected on the CPU, the 2D layer as quads.

#include "platform/render/Frame.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrueTypeFonts.h"
#include "platform/render/detail/DrawList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform::Render::detail {

// In bands of one colour per row of pixels when `bands` and the blend is vertical.
void AppendBackground(const Background& background, PixelSize screen, bool bands, DrawList& out);

// The camera's meshes and sprites: transformed, culled (back faces, outside the view), clipped at the near
// plane, lit, and sorted back to front: objects by the depth of their centre, as a renderer without a depth
// buffer sorts transparent objects, and the triangles of each object by their own depth. (Sorting all
// triangles together lets a long face seen through a gap cover the nearer faces around the gap.) Keeps its
// buffers from frame to frame.
class ScenePipeline {
public:
    void Append(const Frame& frame, PixelSize screen, DrawList& out, RenderStats& stats);

private:
    struct Triangle {
        float objectDepth;
        float depth;
        std::uint32_t texture;
        Vertex corners[3];
    };

    std::uint32_t TextureIndex(const std::shared_ptr<const Texture>& texture);
    void AppendMesh(const MeshDraw& draw, const Frame& frame, RenderStats& stats);
    void AppendSprite(const SpriteDraw& draw, RenderStats& stats);

    Matrix4x4 view_;
    float nearPlane_ = 0;
    float farPlane_ = 0;
    float focalX_ = 0;
    float focalY_ = 0;
    PixelSize screen_;
    std::vector<std::shared_ptr<const Texture>> textures_;
    std::vector<Vector3> viewPositions_;
    std::vector<Triangle> triangles_;
    std::vector<std::uint32_t> order_;
};

// Nothing when the rectangle covers no pixel of the screen.
std::optional<ClipRect> ToClipRect(const Rect& rect, PixelSize screen);

// False when the clip leaves nothing to draw.
bool AppendUiImage(const UiImage& image, PixelSize screen, DrawList& out);

// Rasterised runs of text, kept while they are drawn in consecutive frames.
class TextCache {
public:
    explicit TextCache(const TrueTypeFonts& fonts) : fonts_(fonts) {}

    // Null for empty text.
    std::shared_ptr<const Texture> Get(const std::string& text, const FontSpec& font);
    // Forgets what was not drawn in the frame that ends.
    void EndFrame();

private:
    struct Entry {
        std::shared_ptr<const Texture> texture;
        bool used = true;
    };

    const TrueTypeFonts& fonts_;
    std::unordered_map<std::string, Entry> entries_;
};

// Without a cache nothing is rasterised: the headless case.
bool AppendUiText(const UiText& text, PixelSize screen, TextCache* cache, DrawList& out);

}  // namespace Platform::Render::detail
