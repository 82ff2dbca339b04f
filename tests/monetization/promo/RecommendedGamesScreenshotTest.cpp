#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "monetization/promo/PromoFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/files/Files.h"
#include "platform/render/Texture.h"
#include "platform/video/VideoPlayer.h"
#include "support/Screenshot.h"
#include "support/TestVideo.h"
#include "ui/stock/StockStyle.h"

namespace Plugins::RecommendedGamesBlock::Scripts::Testing {
namespace {

namespace StockStyle = OrvaneFramework::StockStyle;
using Platform::Color;
using Platform::Color32;

// A sky that darkens downwards, rings of colour that turn, and a ball that bounces.
Color32 PromotionPicture(int frame, int x, int y) {
    // Time in seconds at 30 frames a second.
    const double t = frame / 30.0;
    const double ballX = 240 + 150 * std::sin(t * 2.1);
    // The centre moves between y 60 and 200. With a radius of 22 the ball's lowest point is 222,
    // exactly where the stripes begin.
    const double ballY = 200 - 140 * std::abs(std::sin(t * 3.3));
    const double dx = x - ballX;
    const double dy = y - ballY;
    // Tested first, so the ball is drawn over the sky.
    if (dx * dx + dy * dy < 22 * 22) return Color32(255, 236, 90, 255);
    if (y > 222) {
        // Stripes 40 pixels wide that move 6 pixels to the left per frame. At x = 100, frame 0
        // gives 100 / 40 = 2, the green one, and frame 10 gives 160 / 40 = 4, and 4 % 3 = 1, the
        // purple one.
        const int stripe = static_cast<int>((x + frame * 6) / 40) % 3;
        static const Color32 kRings[] = {{233, 69, 96, 255}, {83, 52, 131, 255}, {15, 155, 142, 255}};
        return kRings[stripe];
    }
    // Falls from 230 in the top row to 119 at y = 222, so neither this nor the channels derived
    // from it leave the range of a byte.
    const auto shade = static_cast<std::uint8_t>(230 - y / 2);
    return Color32(static_cast<std::uint8_t>(shade / 3), static_cast<std::uint8_t>(shade / 2 + 40), shade, 255);
}

class RecommendedGamesScreenshotTest : public PromoTest {
protected:
    // A plain stand-in for the game scene behind the block: its sky and a column of rings.
    void StandInScene() {
        auto* sky = StockStyle::MakeStretched(screen, "Sky")->gameObject()->AddComponent<Platform::Image>();
        sky->SetColor(Color(0.55f, 0.78f, 0.95f, 1));
        auto* pole = StockStyle::MakeRect(screen, "Pole", {0.5f, 1}, {0.5f, 1}, {120, 960}, {0, -300});
        pole->gameObject()->AddComponent<Platform::Image>()->SetColor(Color(0.93f, 0.95f, 0.98f, 1));
        static const Color kRings[] = {{0.96f, 0.42f, 0.42f, 1}, {0.99f, 0.79f, 0.34f, 1}, {0.36f, 0.8f, 0.62f, 1}};
        // Six rings, 150 apart, from -360 down to -1110; the three colours come round twice.
        for (int i = 0; i < 6; ++i) {
            auto* ring = StockStyle::MakeRect(screen, "Ring", {0.5f, 1}, {0.5f, 1}, {520, 70},
                                              {0, -360.0f - 150.0f * static_cast<float>(i)});
            StockStyle::AddRounded(ring, kRings[i % 3], 35);
        }
        auto* ball = StockStyle::MakeRect(screen, "Ball", {0.5f, 1}, {0.5f, 1}, {90, 90}, {120, -250});
        ball->gameObject()->AddComponent<Platform::Image>()->SetSprite(StockStyle::DiscSprite());
        ball->GetComponent<Platform::Image>()->SetColor(Color(0.98f, 0.3f, 0.45f, 1));
    }
};

TEST_F(RecommendedGamesScreenshotTest, TheBlockOverTheGameShowsItsLogoTextsAndVideo) {
    // The fixture's scripted backend goes, since this test needs a player that decodes the clip's
    // pictures.
    Platform::VideoPlayer::SetBackend(nullptr);
    const auto clip = DataFolder() / "made-by-the-test.bin";
    Platform::Testing::WriteTestVideo(clip.string(), 480, 270, 30, 30, PromotionPicture);
    // The clip is kept in memory and its file removed, so the block has to get it from the server.
    const auto bytes = Platform::Files::ReadAllBytes(clip);
    std::filesystem::remove(clip);
    // The second advert is the one shown first.
    AnswerAdverts({{1, "Comet Run", "", "not played", ""},
                   {2, "Orbit Dash", "https://store.example/orbit", std::string(bytes.begin(), bytes.end()), ""}});

    StandInScene();
    RecommendedGamesService* block = MakeBlock();
    ASSERT_TRUE(StartBlock(block));
    ASSERT_TRUE(block->IsReady());
    // Replaces the fixture's short "About Orbit Dash" with a longer text for the picture.
    block->gameView->description->SetText("Steer the comet through the orbits and collect every star. Free to play!");
    Frames(20);
    ASSERT_TRUE(block->gameView->videoService->IsPlaying());

    const auto image = Platform::Testing::ScreenshotUi(std::string(TOWER_TEST_BINARY_DIR) + "/recommended-games.png");
    // The video's first rows are sky, not the black of a clip without frames.
    const auto* frame = block->gameView->videoService->targetImage()->texture();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width(), 480);
    // Texture rows count from the bottom: row 260 of 270 is row 9 from the top, where the sky's
    // blue is 230 - 4 = 226. Were the picture upside down, this pixel would lie in the stripes,
    // whose blue is 142 at most, and the check for more than 150 would fail. The ball stays right
    // of x = 68, so it cannot cover x = 10.
    const Color32 sky = frame->texture()->image().GetPixel(10, 260);
    EXPECT_GT(sky.b, 150);
    EXPECT_GT(image.width(), 0);
}

}  // namespace
}  // namespace Plugins::RecommendedGamesBlock::Scripts::Testing
