/*
 * Builds what the window benches share: the list of modules, the engine options, the names on the
 * window stack and the screenshot tools. The modules are the real ones except for the network,
 * which is scripted. For a picture, MakeStandInGame() first puts a coloured scene under the
 * windows, ScreenshotIn() draws the screen to a file, and ExpectPanelOverDimmedSky() reads that
 * file back and relies on the colours and the size used by the other two.
 */
#include "StockFixture.h"

#include <filesystem>

#include "core/app/ModuleRegistry.h"
#include "core/services/CoroutineTimer.h"
#include "core/services/JsonSerializator.h"
#include "core/services/LocalizationManager.h"
#include "core/services/ResourcesManager.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/render/Image.h"
#include "support/Screenshot.h"
#include "support/ScriptedNetworkManager.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowsManagerTemplate.h"

TOWER_MODULE(TestSupport::ScriptedNetworkManager, OrvaneFramework::INetworkManager)

namespace StockTesting {

WindowModules::WindowModules() {
    Add<CoroutineTimer, ITimer>();
    Add<JsonSerializator, ISerializator>();
    Add<TestSupport::ScriptedNetworkManager, INetworkManager>();
    Add(ModuleLink::Create<ILocalizationManager>(ModuleRegistry::Class<LocalizationManager>(), {},
                                                 ModuleConfigLink("Configs/LocalizationConfig")));
    Add<ResourcesManager, IResourcesManager>();
    Add(ModuleLink::Create<IWindowsManager>(ModuleRegistry::Class<WindowsManager>(),
                                            BehaviourModuleLink(std::string(WindowsManagerTemplatePath))));
}

Platform::Testing::HeadlessOptions StockFixture::Options() {
    Platform::Testing::HeadlessOptions options;
    // Fixed, so that the English texts the tests expect do not depend on the machine.
    options.engine.systemLanguage = Platform::SystemLanguage::English;
    return options;
}

Strings StockFixture::StackOf(WindowsManager& windows) {
    Strings names;
    // The cast is not checked, so whatever is on the stack has to derive from Window.
    for (IWindow* window : windows.GetWindowStack()) names.push_back(dynamic_cast<Window*>(window)->ClassName());
    return names;
}

void StockFixture::MakeStandInGame() {
    Platform::Canvas* game = MakeCanvas("Game", -1);
    auto* sky = MakeRect("Sky", game->transform());
    // Anchors on opposite corners with no extra size make the sky fill the canvas.
    sky->SetAnchors({0, 0}, {1, 1});
    sky->SetSizeDelta({});
    sky->gameObject()->AddComponent<Platform::Image>()->SetColor(kSky);
    auto* ground = MakeRect("Ground", game->transform());
    // The lower 30 percent, 384 of 1280 rows; made after the sky, so it is drawn over it.
    ground->SetAnchors({0, 0}, {1, 0.3f});
    ground->SetSizeDelta({});
    ground->gameObject()->AddComponent<Platform::Image>()->SetColor(kGround);
}

std::string StockFixture::ScreenshotIn(const std::string& folder, const std::string& name) {
    const std::filesystem::path directory = std::filesystem::path(TOWER_TEST_BINARY_DIR) / folder;
    std::filesystem::create_directories(directory);
    const std::string path = (directory / (name + ".png")).string();
    // The pixel positions that callers pass for the panel count on this size.
    Platform::Testing::ScreenshotUi(path, 720, 1280);
    return path;
}

void StockFixture::ExpectPanelOverDimmedSky(const std::string& path, int panelX, int panelY) {
    const Platform::Render::Image image = Platform::Render::ReadPng(path);
    const Platform::Color32 corner = image.GetPixel(8, 8);
    const Platform::Color32 sky = kSky;
    // The sky's blue is about 242 of 255, so the dimmed corner has to stay below about 145.
    EXPECT_LT(corner.b, sky.b * 0.6f);
    // More blue than red shows that the sky still comes through, where a plain black or grey
    // backdrop would fail.
    EXPECT_GT(corner.b, corner.r);
    const Platform::Color32 panel = image.GetPixel(panelX, panelY);
    // The three channels have to average more than 240, which leaves a little room below pure
    // white.
    EXPECT_GT(panel.r + panel.g + panel.b, 3 * 240);
}

}  // namespace StockTesting
