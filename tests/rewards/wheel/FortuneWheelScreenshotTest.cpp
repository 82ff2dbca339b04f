// The fortune wheel drawn by the desktop's renderer to PNG files in the build tree (wheel/<scene>.png) for a person to
// look at: at rest, turning, stopped on the prize with the new balance, and cooling down. The pictures are checked at
// a pixel or two.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FortuneWheelTestSupport.h"
#include "platform/render/Image.h"
#include "support/Screenshot.h"

namespace KlemborSDK::Testing {
namespace {

using Platform::Color32;

class FortuneWheelScreenshotTest : public FortuneWheelTest {
protected:
    Platform::Render::Image Shoot(const std::string& scene) {
        const std::filesystem::path folder = std::filesystem::path(TOWER_TEST_BINARY_DIR) / "wheel";
        std::filesystem::create_directories(folder);
        return Platform::Testing::ScreenshotUi((folder / (scene + ".png")).string());
    }
};

bool Reddish(Color32 c) { return c.r > 170 && c.g < 110 && c.b < 120; }
bool Saturated(Color32 c) {
    const int high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
    return high - low > 80;
}

TEST_F(FortuneWheelScreenshotTest, TheWheelAtRestTurningAndStoppedOnThePrize) {
    Start(WheelState(1));
    Wallet().credits.SetValue(250);
    Open();
    // The screen's centre is at (540, 960), the wheel's 40 above it; y counts from the bottom.
    Platform::Render::Image rest = Shoot("rest");
    EXPECT_TRUE(Reddish(rest.GetPixel(540, 960 + 40 + 450))) << "the pointer";
    EXPECT_TRUE(Saturated(rest.GetPixel(540 + 250, 1000 + 100))) << "a sector";

    Script().Answer(Won(100, 350));
    Click();
    Frames(200, frameTime);
    Shoot("turning");
    ASSERT_TRUE(Window().Spinning());

    ASSERT_GT(RunSpin(), 0);
    Frames(6, frameTime);
    Platform::Render::Image stopped = Shoot("stopped");
    EXPECT_EQ(Window().zindelsText->text(), "350");
    EXPECT_TRUE(Saturated(stopped.GetPixel(540 - 250, 1000 - 100))) << "a sector";
}

// Every spin used: the time left stands where the spin button was.
TEST_F(FortuneWheelScreenshotTest, TheWheelCoolingDown) {
    Start(WheelState(3, kNow + 3 * 3600 + 25 * 60 + 9));
    Wallet().credits.SetValue(1480);
    Open();
    Shoot("cooldown");
    EXPECT_EQ(Window().cooldownText->text().substr(0, 6), "03:25:");
    EXPECT_EQ(Window().limitText->text(), "3/3");
}

}  // namespace
}  // namespace KlemborSDK::Testing
