/*
 * Turns compressed picture bytes into RGBA pixels with stb_image, in two passes over the same
 * input. The first reads only the picture's header, so its size can be checked; the second decodes
 * it and copies the result into a vector the caller owns.
 */
#include "platform/net/Image.h"

#include <climits>
#include <cstring>
#include <memory>
#include <type_traits>

// stb_image's one definition in the program is in platform/render/Image.cpp.
#include <stb/stb_image.h>

namespace Platform::Net {

std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes) {
    // stb_image takes the length as an int, so a longer span would not survive the cast below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());

    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) return std::nullopt;
    // The product is taken in 64 bits because 65536 x 65536 overflows an int. 2048 x 2048 equals
    // the limit and passes; 2049 x 2048 does not.
    if (width <= 0 || height <= 0 || std::int64_t{width} * height > kMaxImagePixels) return std::nullopt;

    // STBI_rgb_alpha forces four bytes per pixel, whatever count the file has and `channels`
    // reports; the copy below relies on it.
    std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(data, length, &width, &height, &channels, STBI_rgb_alpha), stbi_image_free);
    if (!decoded) return std::nullopt;

    // The decoder's RGBA bytes are the pixels' own layout.
    static_assert(sizeof(Color32) == 4 && std::is_trivially_copyable_v<Color32>);
    Image image{width, height,
                std::vector<Color32>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))};
    std::memcpy(image.pixels.data(), decoded.get(), image.pixels.size() * sizeof(Color32));
    return image;
}

}  // namespace Platform::Net
