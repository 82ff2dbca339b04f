#pragma once

// Pictures decoded from downloaded bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Platform::Net {

// RGBA8 pixels, rows top first: rgba holds width * height * 4 bytes.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool operator==(const Image&) const = default;
};

// Pictures above this many pixels are refused before any pixel memory is taken, so that a small file that
// declares a huge size cannot exhaust memory.
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 26;

// Decodes PNG or JPEG bytes; every other format, damaged data and pictures above kMaxImagePixels give nothing.
std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes);

}  // namespace Platform::Net
