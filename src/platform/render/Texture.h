#pragma once

// Pixels that draw calls sample. A renderer keeps its own copy of each texture it has drawn and refreshes it
// when the texture's version changes; the copy goes when the last owner of the texture lets it go.

#include "platform/render/Image.h"

#include <cstdint>
#include <memory>

namespace Platform::Render {

class Texture {
public:
    explicit Texture(Image image);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> Create(Image image) { return std::make_shared<Texture>(std::move(image)); }

    // A white disc on a clear square; the outer `softness` fraction of the radius fades out.
    static std::shared_ptr<Texture> Disc(int diameter, float softness = 0.25f);
    // A white rectangle with rounded corners on clear, for sliced panels and buttons.
    static std::shared_ptr<Texture> RoundedRect(int width, int height, int radius);

    const Image& image() const { return image_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    // Unique for the life of the process.
    std::uint64_t id() const { return id_; }
    // Grows with every change of the pixels.
    std::uint64_t version() const { return version_; }

    void SetImage(Image image);

private:
    Image image_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace Platform::Render
