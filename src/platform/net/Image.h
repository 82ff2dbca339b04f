#pragma once

// Pictures decoded from downloaded bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/Math.h"

namespace Platform::Net {

// width * height pixels, rows top first, in the form textures keep them, so that a texture takes them as they are.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;

    bool operator==(const Image&) const = default;
};

// Pictures above this many pixels (2048 x 2048) are refused before any pixel memory is taken: what is downloaded
// are icons and avatars, and a small file may declare a huge size.
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 22;

// Decodes PNG or JPEG bytes; every other format, damaged data and pictures above kMaxImagePixels give nothing.
std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes);

}  // namespace Platform::Net
