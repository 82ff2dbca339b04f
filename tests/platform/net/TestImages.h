#pragma once

// PNG and JPEG bytes made in memory, for decoding and download tests.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <stb/stb_image_write.h>

#include "platform/base/Math.h"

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

// A black 8-bit grey PNG whose data is stored uncompressed: quick to make and to decode at any size.
inline std::vector<std::uint8_t> StoredPng(std::uint32_t width, std::uint32_t height) {
    auto put32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    auto crc32 = [](const std::uint8_t* data, std::size_t size) {
        static const auto table = [] {
            std::array<std::uint32_t, 256> t{};
            for (std::uint32_t n = 0; n < 256; ++n) {
                std::uint32_t c = n;
                for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
                t[n] = c;
            }
            return t;
        }();
        std::uint32_t crc = 0xFFFFFFFFu;
        for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
        return ~crc;
    };
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        put32(png, static_cast<std::uint32_t>(data.size()));
        const std::size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        put32(png, crc32(&png[start], png.size() - start));
    };
    std::vector<std::uint8_t> header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {8, 0, 0, 0, 0});
    chunk("IHDR", header);

    // Each row is filter 0 and zeros; the zlib stream is stored blocks of at most 65535 bytes.
    const std::size_t rawSize = (std::size_t{width} + 1) * height;
    std::vector<std::uint8_t> zlib = {0x78, 0x01};
    for (std::size_t done = 0; done < rawSize;) {
        const auto size = static_cast<std::uint16_t>(std::min<std::size_t>(65535, rawSize - done));
        done += size;
        zlib.push_back(done == rawSize ? 1 : 0);
        zlib.insert(zlib.end(), {static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                                 static_cast<std::uint8_t>(~size), static_cast<std::uint8_t>(~size >> 8)});
        zlib.insert(zlib.end(), size, 0);
    }
    put32(zlib, 1 + (static_cast<std::uint32_t>(rawSize % 65521) << 16));  // Adler-32 of zeros
    chunk("IDAT", zlib);
    chunk("IEND", {});
    return png;
}

// A 2 x 2 RGBA picture with four distinct pixels, one of them translucent.
inline const std::vector<std::uint8_t> kQuad = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40};
// The same as decoded pixels.
inline const std::vector<Color32> kQuadPixels = {
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {10, 20, 30, 40}};

}  // namespace Platform::Net::TestImages
