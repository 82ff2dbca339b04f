// Every stock window drawn by the desktop's renderer, in English and in Russian, to PNG files in the build tree
// (stock/<window>-<language>.png) for a person to look at, over a stand-in for the game (a sky above the ground),
// each checked at two pixels: the white panel in the middle, and the sky dimmed by the backdrop.

#include <functional>
#include <string>
#include <vector>

#include "StockTestSupport.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/render/Image.h"
#include "ui/stock/EnterTextWindow.h"
#include "ui/stock/PopUpMessage.h"
#include "ui/stock/PopUpWindow.h"

namespace StockTesting {
namespace {

struct Scene {
    std::string name;
    std::function<void(WindowsManager&)> open;
};

const std::vector<Scene>& Scenes() {
    static const std::vector<Scene> scenes = {
        {"popup", [](WindowsManager& w) { w.Show<PopUpWindow, std::string>("generic_error"); }},
        {"popup-confirm",
         [](WindowsManager& w) {
             dynamic_cast<PopUpWindow*>(w.Show<PopUpWindow, std::string>("#logout"))->OnOkay([] {});
         }},
        {"popup-message", [](WindowsManager& w) { w.Show<PopUpMessage, std::string>("#too_short"); }},
        {"enter-text",
         [](WindowsManager& w) {
             w.Show<EnterTextWindow, EnterTextArgs, std::string>({"#enter_name", 12, 3, "Hero"});
         }},
    };
    return scenes;
}

constexpr Platform::Color kSky{0.42f, 0.68f, 0.95f, 1};
constexpr Platform::Color kGround{0.36f, 0.7f, 0.38f, 1};

class StockScreenshotTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        Platform::Canvas* game = MakeCanvas("Game", -1);
        auto* sky = MakeRect("Sky", game->transform());
        sky->SetAnchors({0, 0}, {1, 1});
        sky->SetSizeDelta({});
        sky->gameObject()->AddComponent<Platform::Image>()->SetColor(kSky);
        auto* ground = MakeRect("Ground", game->transform());
        ground->SetAnchors({0, 0}, {1, 0.3f});
        ground->SetSizeDelta({});
        ground->gameObject()->AddComponent<Platform::Image>()->SetColor(kGround);
    }
};

TEST_F(StockScreenshotTest, EveryStockWindowInEnglishAndRussian) {
    const std::pair<LanguageId, std::string> languages[] = {{LanguageId::English, "en"}, {LanguageId::Russian, "ru"}};
    for (const auto& [language, suffix] : languages) {
        local().SetLanguage(language);
        for (const Scene& scene : Scenes()) {
            SCOPED_TRACE(scene.name + "-" + suffix);
            scene.open(windows());
            // The show animation's frames, and not a second more: the message goes by itself after one.
            Step(6);
            const std::string path = Screenshot(scene.name + "-" + suffix);
            const Platform::Render::Image image = Platform::Render::ReadPng(path);
            // Row 0 of the file is its top row.
            const Platform::Color32 corner = image.GetPixel(8, 8);
            const Platform::Color32 sky = kSky;
            EXPECT_LT(corner.b, sky.b * 0.6f);
            EXPECT_GT(corner.b, corner.r);
            if (scene.name != "popup-message") {
                const Platform::Color32 panel = image.GetPixel(70, 640);
                EXPECT_GT(panel.r + panel.g + panel.b, 3 * 240);
            }
            windows().HideAll();
            Settle();
        }
    }
}

}  // namespace
}  // namespace StockTesting
