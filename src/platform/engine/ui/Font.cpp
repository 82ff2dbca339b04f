/*
 * Creates a named font and passes its ownership to the engine's assets.
 */
#include "platform/engine/ui/Font.h"

#include <memory>

#include "platform/engine/Assets.h"

namespace Platform {

Font* Font::Create(std::string name) {
    return static_cast<Font*>(detail::AdoptAsset(std::make_unique<Font>(std::move(name))));
}

}  // namespace Platform
