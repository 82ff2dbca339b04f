#pragma once

// An image: a sprite (a region of a texture) tinted by the colour, or a plain rectangle of the colour without one.
//
// - Simple: the sprite stretched over the rectangle.
// - Sliced: the sprite's border (Sprite::border, in texture pixels) kept at its size times
//   pixelsPerUnitMultiplier, the middle stretched.
// - Filled: only fillAmount of it shown, growing horizontally, vertically or round the centre (FillMethod and
//   fillOrigin as Render::UiImage describes them).
//
// A renderer reads mainTexture(), uvRect() and border() besides what every graphic has (Graphic.h).

#include <memory>

#include "platform/engine/Assets.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/render/Frame.h"

namespace Platform {

class Image final : public Graphic {
public:
    using Type = Render::ImageType;
    using FillMethod = Render::FillMethod;

    Image() = default;
    Image(const Image&) = default;

    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(Sprite* sprite) { sprite_ = sprite; }
    Type type() const noexcept { return type_; }
    void SetType(Type type) { type_ = type; }
    FillMethod fillMethod() const noexcept { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    int fillOrigin() const noexcept { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    // Clamped to [0, 1].
    float fillAmount() const noexcept { return fillAmount_; }
    void SetFillAmount(float amount);
    bool fillClockwise() const noexcept { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    float pixelsPerUnitMultiplier() const noexcept { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float multiplier) { pixelsPerUnitMultiplier_ = multiplier; }

    // The sprite's texture; none without a sprite (a plain rectangle).
    std::shared_ptr<const Render::Texture> mainTexture() const;
    // The sprite's region in texture coordinates (0..1, y up).
    Rect uvRect() const;
    Vector4 border() const;

private:
    ObjectPtr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    float pixelsPerUnitMultiplier_ = 1;
};

}  // namespace Platform
