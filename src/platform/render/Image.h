#pragma once

// Pictures in memory and as PNG files.

#include "platform/base/Math.h"

#include <string>
#include <vector>

namespace Platform::Render {

// A size in whole pixels.
struct PixelSize {
    int width = 0;
    int height = 0;

    bool operator==(const PixelSize&) const = default;
};

// RGBA pixels, stored top row first as files and screens store them, addressed with y counted from the
// bottom as the engine's textures and screen coordinates are.
class Image {
public:
    Image() = default;
    Image(int width, int height, Color32 fill = {});
    // Takes width * height pixels, top row first; ArgumentException for another count.
    Image(int width, int height, std::vector<Color32> pixels);

    int width() const { return width_; }
    int height() const { return height_; }
    PixelSize size() const { return {width_, height_}; }
    bool empty() const { return pixels_.empty(); }

    // Throws ArgumentOutOfRangeException outside the image.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);

    // Row 0 is the top row.
    const std::vector<Color32>& pixels() const { return pixels_; }
    std::vector<Color32>& pixels() { return pixels_; }

private:
    std::size_t IndexOf(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
};

// Throw IOException when the file cannot be written or read as a PNG.
void WritePng(const Image& image, const std::string& path);
Image ReadPng(const std::string& path);

}  // namespace Platform::Render
