/*
 * Gives textures their identity and draws two white shapes whose form lies only in the alpha
 * channel. Disc and RoundedRect turn each pixel centre's distance from a curve into alpha through
 * Coverage. Replacing an image keeps the id and raises the version.
 */
#include "platform/render/Texture.h"

#include "platform/base/Exception.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Platform::Render {

namespace {

std::uint64_t NextTextureId() {
    // Relaxed order is enough: the ids need only be unique, not ordered against other memory.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::uint8_t Coverage(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Texture::Texture(Image image) : image_(std::move(image)), id_(NextTextureId()) {}

void Texture::SetImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

std::shared_ptr<Texture> Texture::Disc(int diameter, float softness) {
    if (diameter <= 0) throw ArgumentOutOfRangeException("a disc needs a positive diameter");
    Image image(diameter, diameter);
    const float radius = diameter / 2.0f;
    // Width of the fade in pixels, kept above zero because it divides below. Diameter 64 and
    // softness 0.25 give radius 32 and edge 8: opaque up to 24 pixels from the centre, alpha 128
    // at 28, clear at 32.
    const float edge = std::max(softness, 1e-3f) * radius;
    for (int y = 0; y < diameter; ++y) {
        for (int x = 0; x < diameter; ++x) {
            const float dx = x + 0.5f - radius;
            const float dy = y + 0.5f - radius;
            const float d = std::sqrt(dx * dx + dy * dy);
            image.SetPixel(x, y, {255, 255, 255, Coverage((radius - d) / edge)});
        }
    }
    return Create(std::move(image));
}

std::shared_ptr<Texture> Texture::RoundedRect(int width, int height, int radius) {
    if (width <= 0 || height <= 0) throw ArgumentOutOfRangeException("a rectangle needs a positive size");
    // At most half the shorter side, which keeps the lower bound of the clamps below from passing
    // the upper one.
    radius = std::clamp(radius, 0, std::min(width, height) / 2);
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance past the rounded corner's circle, with half a pixel of antialiasing.
            const float px = x + 0.5f;
            const float py = y + 0.5f;
            const float cx = std::clamp(px, static_cast<float>(radius), static_cast<float>(width - radius));
            const float cy = std::clamp(py, static_cast<float>(radius), static_cast<float>(height - radius));
            const float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
            // With radius 0, d is 0 and the formula would give half coverage everywhere, so that
            // case is written opaque.
            image.SetPixel(x, y, {255, 255, 255, radius == 0 ? std::uint8_t{255} : Coverage(radius - d + 0.5f)});
        }
    }
    return Create(std::move(image));
}

}  // namespace Platform::Render
