#pragma once

// A texture drawn over the rectangle (a downloaded avatar), tinted by the colour; white without one.

#include <memory>

#include "platform/engine/Assets.h"
#include "platform/engine/ui/Graphic.h"

namespace Platform {

class RawImage final : public Graphic {
public:
    RawImage() = default;
    RawImage(const RawImage&) = default;

    Texture2D* texture() const { return texture_.get(); }
    void SetTexture(Texture2D* texture) { texture_ = texture; }
    // The part of the texture shown, in texture coordinates.
    const Rect& uvRect() const noexcept { return uvRect_; }
    void SetUvRect(const Rect& rect) { uvRect_ = rect; }

    std::shared_ptr<const Render::Texture> mainTexture() const;

private:
    ObjectPtr<Texture2D> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace Platform
