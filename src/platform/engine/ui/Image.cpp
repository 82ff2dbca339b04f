/*
 * Derives an image's texture, texture coordinates and border from its sprite at each call, with
 * fallbacks when the sprite or its texture is absent.
 */
#include "platform/engine/ui/Image.h"

#include "platform/render/Texture.h"

namespace Platform {

void Image::SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

std::shared_ptr<const Render::Texture> Image::mainTexture() const {
    const Sprite* sprite = sprite_.get();
    const Texture2D* texture = sprite ? sprite->texture() : nullptr;
    return texture ? texture->texture() : nullptr;
}

Rect Image::uvRect() const {
    const Sprite* sprite = sprite_.get();
    const Texture2D* texture = sprite ? sprite->texture() : nullptr;
    // Falls back to the full range, which also avoids dividing by a zero size.
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
    // Pixels become fractions: x 64 and width 32 in a 256-pixel-wide texture give 0.25 and 0.125.
    const Rect& r = sprite->rect();
    const auto w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

Vector4 Image::border() const {
    const Sprite* sprite = sprite_.get();
    return sprite ? sprite->border() : Vector4{};
}

}  // namespace Platform
