// A pop-up over a full-screen window with the top bar, drawn by the desktop's renderer to PNG files in the build
// tree (windows-popup-over-fullscreen.png, windows-popup-half-shown.png) for a person to look at, and checked at a
// few pixels: the pop-up settled, and half-way through its show, at half its size and opacity. Then a second
// full-screen window that wants the bar too, under the bar (windows-bar-over-second-fullscreen.png).

#include <cstdlib>

#include "WindowsTestSupport.h"
#include "platform/engine/ui/Text.h"
#include "support/Screenshot.h"

namespace WindowsTesting {
namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::RectTransform;

constexpr Color kShopColor{0.2f, 0.45f, 0.75f, 1};
constexpr Color kTileColor{0.95f, 0.75f, 0.25f, 1};
constexpr Color kPopUpColor{0.95f, 0.9f, 0.8f, 1};
constexpr Color kInventoryColor{0.55f, 0.3f, 0.6f, 1};

RectTransform* Rect(const char* name, RectTransform* parent, Platform::Vector2 size, Platform::Vector2 position) {
    auto* rect = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

void Label(RectTransform* parent, const char* text, int size, Color color, Platform::Vector2 position) {
    auto* label = Rect("Label", parent, {900, 120}, position)->gameObject()->AddComponent<Platform::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(Platform::TextAnchor::MiddleCenter);
}

class WindowsScreenshotTest : public WindowsTest {
protected:
    void RegisterTemplates() override {
        RegisterWith<FullA>("FullA", [](FullA& window) {
            LayOut(window, {.fullScreen = true, .showTopBar = true, .color = kShopColor});
            Label(window.RectTransform(), "Shop", 96, Color::white(), {0, 600});
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 3; ++column) {
                    Rect("Tile", window.RectTransform(), {260, 260},
                         {-300.0f + 300.0f * static_cast<float>(column), 250.0f - 300.0f * static_cast<float>(row)})
                        ->gameObject()
                        ->AddComponent<Platform::Image>()
                        ->SetColor(kTileColor);
                }
            }
        });
        RegisterWith<FullC>("FullC", [](FullC& window) {
            LayOut(window, {.fullScreen = true, .showTopBar = true, .color = kInventoryColor});
            Label(window.RectTransform(), "Inventory", 96, Color::white(), {0, 600});
        });
        RegisterWith<PopA>("PopA", [](PopA& window) {
            LayOut(window, {.color = kPopUpColor});
            Label(window.RectTransform(), "Buy it?", 72, {0.2f, 0.2f, 0.25f, 1}, {0, 90});
        });
    }

    static bool Near(const Platform::Render::Image& image, int x, int y, Color expected) {
        const Platform::Color32 actual = image.GetPixel(x, y);
        const Platform::Color32 wanted = expected;
        return std::abs(actual.r - wanted.r) <= 8 && std::abs(actual.g - wanted.g) <= 8 &&
               std::abs(actual.b - wanted.b) <= 8;
    }
    static std::string PathOf(const char* file) { return std::string(TOWER_TEST_BINARY_DIR) + "/" + file; }
};

TEST_F(WindowsScreenshotTest, APopUpOverAFullScreenWindowSettledAndHalfWayThroughItsShow) {
    manager().Show<FullA>();
    manager().Show<PopA>();
    Step(2 * kAnimationFrames + 2);
    // At 540 x 960 pixels the reference canvas is drawn at half size: the pop-up spans 120..420 x 380..580; x 350
    // and x 200 fall between the tiles.
    const auto settled = Platform::Testing::ScreenshotUi(PathOf("windows-popup-over-fullscreen.png"), 540, 960);
    EXPECT_TRUE(Near(settled, 270, 480, kPopUpColor));
    EXPECT_TRUE(Near(settled, 350, 480, kPopUpColor));
    EXPECT_TRUE(Near(settled, 20, 20, kShopColor));

    Get<PopA>().Hide();
    Step(kAnimationFrames + 1);
    manager().Show<PopA>();
    Step(2);
    ASSERT_FLOAT_EQ(Get<PopA>().transform()->parent()->localScale().x, 0.5f);
    const auto halfWay = Platform::Testing::ScreenshotUi(PathOf("windows-popup-half-shown.png"), 540, 960);
    // Half its size, half its opacity over the window below.
    const Color blend{(kPopUpColor.r + kShopColor.r) / 2, (kPopUpColor.g + kShopColor.g) / 2,
                      (kPopUpColor.b + kShopColor.b) / 2, 1};
    EXPECT_TRUE(Near(halfWay, 200, 480, blend));
    EXPECT_TRUE(Near(halfWay, 350, 480, kShopColor));
}

TEST_F(WindowsScreenshotTest, TheTopBarStaysOverASecondFullScreenWindowThatWantsIt) {
    manager().Show<FullA>();
    Step(kAnimationFrames + 1);
    manager().Show<FullC>();
    Step(kAnimationFrames + 1);
    const auto image = Platform::Testing::ScreenshotUi(PathOf("windows-bar-over-second-fullscreen.png"), 540, 960);
    // The bar covers the top 80 pixels, drawn over the window it lets through a little (y counts from the bottom).
    EXPECT_FALSE(Near(image, 20, 940, kInventoryColor));
    EXPECT_TRUE(Near(image, 20, 860, kInventoryColor));
}

}  // namespace
}  // namespace WindowsTesting
