/*
 * Checks DecodeImage on pictures that TestImages encodes in memory: pixel order, conversion to
 * RGBA, the size limit and refusal of bad input. The result tests as false when decoding fails, so
 * the tests assert it before reading the size or pixels.
 */
#include "platform/net/Image.h"

#include <gtest/gtest.h>

#include "platform/net/TestImages.h"

namespace Platform::Net {
namespace {

// The fourth pixel, 10, 20, 30 at alpha 40, must come back unchanged, so colours are not
// multiplied by their alpha.
TEST(DecodeImageTest, PngGivesItsPixelsTopRowFirst) {
    const auto image = DecodeImage(TestImages::Png(2, 2, 4, TestImages::kQuad));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->pixels, TestImages::kQuadPixels);
}

TEST(DecodeImageTest, PicturesWithoutAlphaBecomeOpaqueRgba) {
    const auto grey = DecodeImage(TestImages::Png(2, 1, 1, {0, 200}));
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->pixels, (std::vector<Color32>{{0, 0, 0, 255}, {200, 200, 200, 255}}));

    const std::vector<std::uint8_t> orange(16 * 8 * 3, 0);
    auto rgb = orange;
    // Each step of three bytes fills one pixel. A single flat colour gives JPEG little to lose,
    // which keeps the tolerance of 4 tight.
    for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 250, rgb[i + 1] = 128, rgb[i + 2] = 10;
    const auto jpeg = DecodeImage(TestImages::Jpeg(16, 8, rgb));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 16);
    EXPECT_EQ(jpeg->height, 8);
    ASSERT_EQ(jpeg->pixels.size(), 16u * 8);
    // Lossy: each channel near its value, alpha exact.
    EXPECT_NEAR(jpeg->pixels[0].r, 250, 4);
    EXPECT_NEAR(jpeg->pixels[0].g, 128, 4);
    EXPECT_NEAR(jpeg->pixels[0].b, 10, 4);
    EXPECT_EQ(jpeg->pixels[0].a, 255);
}

TEST(DecodeImageTest, PicturesUpTo2048By2048PixelsDecode) {
    const auto atTheLimit = DecodeImage(TestImages::StoredPng(2048, 2048));
    ASSERT_TRUE(atTheLimit);
    EXPECT_EQ(atTheLimit->pixels.size(), std::size_t{2048} * 2048);
    // The last pixel shows that decoding reached the final row; grey 0 becomes opaque black.
    EXPECT_EQ(atTheLimit->pixels.back(), Color32(0, 0, 0, 255));
    EXPECT_FALSE(DecodeImage(TestImages::StoredPng(2048, 2049)));
}

TEST(DecodeImageTest, AnythingElseGivesNothing) {
    auto cut = TestImages::Png(2, 2, 4, TestImages::kQuad);
    // Keeps a valid start but loses the end of the file.
    cut.resize(cut.size() / 2);
    // A PNG header that declares 65536 x 65536 pixels: refused before any pixel memory is taken.
    auto huge = TestImages::Png(1, 1, 4, {1, 2, 3, 4});
    // Width and height are big-endian from byte 16, so 0, 1, 0, 0 reads as 1 << 16 = 65536.
    huge[16] = 0, huge[17] = 1, huge[18] = 0, huge[19] = 0;
    huge[20] = 0, huge[21] = 1, huge[22] = 0, huge[23] = 0;
    const std::string html = "<html>error</html>";
    const std::vector<std::uint8_t> cases[] = {{}, {html.begin(), html.end()}, cut, huge};
    for (const auto& bytes : cases) EXPECT_FALSE(DecodeImage(bytes)) << bytes.size() << " bytes";
}

}  // namespace
}  // namespace Platform::Net
