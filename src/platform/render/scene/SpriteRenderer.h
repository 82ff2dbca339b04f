#pragma once

// Draws a sprite (Assets.h) in its object's local XY plane around the sprite's pivot, at 100 texture pixels
// per unit, seen from both sides, tinted by its colour times the material's and never lit.

#include "platform/engine/Assets.h"
#include "platform/render/scene/Renderer.h"

namespace Platform {

class SpriteRenderer : public Renderer {
public:
    static constexpr float kPixelsPerUnit = 100;

    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;

    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(Sprite* sprite) { sprite_ = sprite; }
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

private:
    ObjectPtr<Sprite> sprite_;
    Color color_ = Color::white();
};

}  // namespace Platform
