#pragma once

// PNG and JPEG bytes made in memory, for decoding and download tests.

#include <cstdint>
#include <vector>

#include <stb/stb_image_write.h>

namespace Platform::Net::TestImages {

inline void Append(void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// `pixels` holds width * height * channels bytes, rows top first.
inline std::vector<std::uint8_t> Png(int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(&Append, &out, width, height, channels, pixels.data(), width * channels);
    return out;
}

inline std::vector<std::uint8_t> Jpeg(int width, int height, const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> out;
    stbi_write_jpg_to_func(&Append, &out, width, height, 3, rgb.data(), 100);
    return out;
}

// A 2 x 2 RGBA picture with four distinct pixels, one of them translucent.
inline const std::vector<std::uint8_t> kQuad = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40};

}  // namespace Platform::Net::TestImages
