#pragma once

// Triangles in the backend's terms, grouped into batches that share a texture, a colour mode and a clip.
// Indexed: a quad is four corners and two triangles that share two of them, which lets SDL's software
// renderer fill or copy an upright rectangle instead of rasterising triangles.

#include "platform/base/Math.h"
#include "platform/render/Texture.h"

#include <memory>
#include <optional>
#include <vector>

namespace Platform::Render::detail {

// Pixels from the top-left corner, texture coordinates from the texture's top-left corner.
struct Vertex {
    float x = 0;
    float y = 0;
    Color32 color;
    float u = 0;
    float v = 0;
};

// A clip rectangle in whole pixels from the top-left corner.
struct ClipRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ClipRect&) const = default;
};

// Indices count from the batch's first vertex.
struct DrawBatch {
    std::shared_ptr<const Texture> texture;
    bool grayscale = false;
    std::optional<ClipRect> clip;
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
    std::size_t firstIndex = 0;
    std::size_t indexCount = 0;
};

class DrawList {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
        batches_.clear();
    }

    // Starts a batch unless the last one draws the same way.
    void Begin(const std::shared_ptr<const Texture>& texture, bool grayscale, const std::optional<ClipRect>& clip) {
        if (batches_.empty() || batches_.back().texture != texture || batches_.back().grayscale != grayscale ||
            batches_.back().clip != clip) {
            Close();
            batches_.push_back({texture, grayscale, clip, vertices_.size(), 0, indices_.size(), 0});
        }
    }

    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
        const int base = Base();
        vertices_.insert(vertices_.end(), {a, b, c});
        indices_.insert(indices_.end(), {base, base + 1, base + 2});
    }

    // Corners in order round the quad.
    void Quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
        const int base = Base();
        vertices_.insert(vertices_.end(), {a, b, c, d});
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    // Fixes the size of the last batch; dropped when it is empty.
    void Close() {
        if (batches_.empty()) return;
        DrawBatch& last = batches_.back();
        last.vertexCount = vertices_.size() - last.firstVertex;
        last.indexCount = indices_.size() - last.firstIndex;
        if (last.indexCount == 0) batches_.pop_back();
    }

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }

private:
    int Base() const { return static_cast<int>(vertices_.size() - batches_.back().firstVertex); }

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawBatch> batches_;
};

}  // namespace Platform::Render::detail
