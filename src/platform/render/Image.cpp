/*
 * Holds the checked construction and pixel access of in-memory pictures, and their transfer to and
 * from disk through the stb coders, whose bodies are compiled here. Pixels stay in file order, top
 * row first, so whole buffers pass to and from stb without reordering; only access by coordinates
 * flips y. Failures reported by stb become IOException.
 */
#include "platform/render/Image.h"

#include "platform/base/Exception.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
// Downloaded pictures (platform/net) may be JPEG.
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <cstring>
#include <string>
#include <utility>

namespace Platform::Render {

static_assert(sizeof(Color32) == 4, "pixels are handed to the PNG coder as bytes");

Image::Image(int width, int height, Color32 fill) {
    // The test comes before the casts below, where a negative int would wrap to a huge unsigned
    // count.
    if (width < 0 || height < 0) throw ArgumentOutOfRangeException("image size must not be negative");
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

Image::Image(int width, int height, std::vector<Color32> pixels) {
    if (width < 0 || height < 0) throw ArgumentOutOfRangeException("image size must not be negative");
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw ArgumentException("an image of " + std::to_string(width) + " x " + std::to_string(height) +
                                " takes as many pixels, not " + std::to_string(pixels.size()));
    }
    width_ = width;
    height_ = height;
    // Taken over only after the count matched, so width_ * height_ equals the number of pixels, as
    // IndexOf relies on.
    pixels_ = std::move(pixels);
}

std::size_t Image::IndexOf(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw ArgumentOutOfRangeException("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                          ") is outside the image");
    }
    // Turns y counted from the bottom into a stored row: in a 4 x 3 image, (1, 0) gives (3 - 1 -
    // 0) * 4 + 1 = 9, in the last row.
    return static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
}

Color32 Image::GetPixel(int x, int y) const { return pixels_[IndexOf(x, y)]; }

void Image::SetPixel(int x, int y, Color32 color) { pixels_[IndexOf(x, y)] = color; }

void WritePng(const Image& image, const std::string& path) {
    if (image.empty()) throw IOException("cannot write an empty image to " + path);
    // The last argument is the row stride in bytes; rows are packed, four bytes a pixel.
    if (stbi_write_png(path.c_str(), image.width(), image.height(), 4, image.pixels().data(), image.width() * 4) == 0) {
        throw IOException("cannot write " + path);
    }
}

Image ReadPng(const std::string& path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 4 channels makes stb expand every file to RGBA, so the copy below fits Color32
    // whatever the file holds.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) throw IOException("cannot read " + path + ": " + stbi_failure_reason());
    Image image(width, height);
    std::memcpy(image.pixels().data(), data, image.pixels().size() * sizeof(Color32));
    stbi_image_free(data);
    return image;
}

}  // namespace Platform::Render
