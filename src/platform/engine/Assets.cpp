/*
 * Makes textures and sprites and hands them to the engine core, which owns them from then on. The
 * Create functions build the object and pass it through AdoptAsset, while an object built by its
 * constructor alone isn't registered with the engine. Encoded images are decoded here and put into
 * the render texture that the asset already holds.
 */
#include "platform/engine/Assets.h"

#include "platform/engine/detail/EngineCore.h"
#include "platform/render/Texture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wpedantic"
// A decoder of its own, private to this file (the renderer's reads PNG files only).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <climits>
#include <cstring>

namespace Platform {

namespace detail {

Object* AdoptAsset(std::unique_ptr<Object> asset) {
    Object* raw = asset.get();
    // The raw pointer is taken first because the move empties asset; it stays good since only the
    // owning pointer moves, not the object.
    Core().assets.push_back(std::move(asset));
    return raw;
}

}  // namespace detail

Texture2D* Texture2D::Create(int width, int height) {
    auto texture = std::make_unique<Texture2D>(Render::Texture::Create(Render::Image(width, height)));
    return static_cast<Texture2D*>(detail::AdoptAsset(std::move(texture)));
}

Texture2D::Texture2D(std::shared_ptr<Render::Texture> texture, std::string name)
    : Object(std::move(name)), texture_(std::move(texture)) {
    // Tests the member, as the parameter has been moved from; later calls use texture_ without a
    // null check.
    if (!texture_) throw ArgumentNullException("A texture needs its pixels");
}

int Texture2D::width() const { return texture_->width(); }
int Texture2D::height() const { return texture_->height(); }

bool Texture2D::LoadImage(std::span<const std::uint8_t> encoded) {
    // The decoder takes the length as an int, so a larger size would not survive the cast.
    if (encoded.empty() || encoded.size() > static_cast<std::size_t>(INT_MAX)) return false;
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels =
        stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &width, &height, &channels, 4);
    if (!pixels) return false;
    Render::Image image(width, height);
    // The decoder was asked for 4 channels whatever the file holds, so a 2 x 3 image copies 24
    // bytes.
    std::memcpy(image.pixels().data(), pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    texture_->SetImage(std::move(image));
    return true;
}

Sprite* Sprite::Create(Texture2D* texture, const Rect& rect, const Vector2& pivot) {
    return static_cast<Sprite*>(detail::AdoptAsset(std::make_unique<Sprite>(texture, rect, pivot)));
}

Sprite::Sprite(Texture2D* texture, const Rect& rect, const Vector2& pivot, std::string name)
    : Object(std::move(name)), texture_(texture), rect_(rect), pivot_(pivot) {}

}  // namespace Platform
