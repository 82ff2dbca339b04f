#pragma once

// Triangles in the backend's terms, grouped into batches that share a texture, a colour mode and a clip.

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

struct DrawBatch {
    std::shared_ptr<const Texture> texture;
    bool grayscale = false;
    std::optional<ClipRect> clip;
    std::size_t first = 0;
    std::size_t count = 0;
};

class DrawList {
public:
    void Clear() {
        vertices_.clear();
        batches_.clear();
    }

    // Starts a batch unless the last one draws the same way, and returns where its triangles go.
    std::vector<Vertex>& Begin(const std::shared_ptr<const Texture>& texture, bool grayscale,
                               const std::optional<ClipRect>& clip) {
        if (batches_.empty() || batches_.back().texture != texture || batches_.back().grayscale != grayscale ||
            batches_.back().clip != clip) {
            Close();
            batches_.push_back({texture, grayscale, clip, vertices_.size(), 0});
        }
        return vertices_;
    }

    // Fixes the size of the last batch; dropped when it is empty.
    void Close() {
        if (batches_.empty()) return;
        batches_.back().count = vertices_.size() - batches_.back().first;
        if (batches_.back().count == 0) batches_.pop_back();
    }

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }

private:
    std::vector<Vertex> vertices_;
    std::vector<DrawBatch> batches_;
};

}  // namespace Platform::Render::detail
