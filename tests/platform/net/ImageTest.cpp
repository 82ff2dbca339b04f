#include "platform/net/Image.h"

#include <gtest/gtest.h>

#include "platform/net/TestImages.h"

namespace Platform::Net {
namespace {

TEST(DecodeImageTest, PngGivesItsPixelsTopRowFirst) {
    const auto image = DecodeImage(TestImages::Png(2, 2, 4, TestImages::kQuad));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->rgba, TestImages::kQuad);
}

TEST(DecodeImageTest, PicturesWithoutAlphaBecomeOpaqueRgba) {
    const auto grey = DecodeImage(TestImages::Png(2, 1, 1, {0, 200}));
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->rgba, (std::vector<std::uint8_t>{0, 0, 0, 255, 200, 200, 200, 255}));

    const std::vector<std::uint8_t> orange(16 * 8 * 3, 0);
    auto rgb = orange;
    for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 250, rgb[i + 1] = 128, rgb[i + 2] = 10;
    const auto jpeg = DecodeImage(TestImages::Jpeg(16, 8, rgb));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 16);
    EXPECT_EQ(jpeg->height, 8);
    ASSERT_EQ(jpeg->rgba.size(), 16u * 8 * 4);
    // Lossy: each channel near its value, alpha exact.
    EXPECT_NEAR(jpeg->rgba[0], 250, 4);
    EXPECT_NEAR(jpeg->rgba[1], 128, 4);
    EXPECT_NEAR(jpeg->rgba[2], 10, 4);
    EXPECT_EQ(jpeg->rgba[3], 255);
}

TEST(DecodeImageTest, AnythingElseGivesNothing) {
    auto cut = TestImages::Png(2, 2, 4, TestImages::kQuad);
    cut.resize(cut.size() / 2);
    // A PNG header that declares 65536 x 65536 pixels: refused before any pixel memory is taken.
    auto huge = TestImages::Png(1, 1, 4, {1, 2, 3, 4});
    huge[16] = 0, huge[17] = 1, huge[18] = 0, huge[19] = 0;
    huge[20] = 0, huge[21] = 1, huge[22] = 0, huge[23] = 0;
    const std::string html = "<html>error</html>";
    const std::vector<std::uint8_t> cases[] = {{}, {html.begin(), html.end()}, cut, huge};
    for (const auto& bytes : cases) EXPECT_FALSE(DecodeImage(bytes)) << bytes.size() << " bytes";
}

}  // namespace
}  // namespace Platform::Net
