/*
 * Hands the renderer the texture held by the image's texture asset, or null when there is no
 * asset.
 */
#include "platform/engine/ui/RawImage.h"

#include "platform/render/Texture.h"

namespace Platform {

std::shared_ptr<const Render::Texture> RawImage::mainTexture() const {
    const Texture2D* texture = texture_.get();
    return texture ? texture->texture() : nullptr;
}

}  // namespace Platform
