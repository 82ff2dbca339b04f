#include "StockTestSupport.h"

#include <filesystem>

#include "core/app/ModuleRegistry.h"
#include "core/services/CoroutineTimer.h"
#include "core/services/JsonSerializator.h"
#include "core/services/LocalizationManager.h"
#include "core/services/ResourcesManager.h"
#include "support/PromiseExpectations.h"
#include "support/Screenshot.h"
#include "support/ScriptedNetworkManager.h"
#include "ui/stock/RateUsManager.h"
#include "ui/windows/WindowsManagerTemplate.h"

TOWER_MODULE(TestSupport::ScriptedAdsManager, OrvaneFramework::IAdsManager)
TOWER_MODULE(TestSupport::ScriptedNetworkManager, OrvaneFramework::INetworkManager)

namespace StockTesting {

StockFactory::StockFactory() {
    Add<CoroutineTimer, ITimer>();
    Add<JsonSerializator, ISerializator>();
    Add<TestSupport::ScriptedNetworkManager, INetworkManager>();
    Add(ModuleLink::Create<ILocalizationManager>(ModuleRegistry::Class<LocalizationManager>(), {},
                                                 ModuleConfigLink("Configs/LocalizationConfig")));
    Add<ResourcesManager, IResourcesManager>();
    Add(ModuleLink::Create<IWindowsManager>(ModuleRegistry::Class<WindowsManager>(),
                                            BehaviourModuleLink(std::string(WindowsManagerTemplatePath))));
    Add<TestSupport::ScriptedAdsManager, IAdsManager>();
    Add(ModuleLink::Create<IRateUsManager>(ModuleRegistry::Class<RateUsManager>(), {},
                                           ModuleConfigLink("Configs/RateUsConfig")));
}

Platform::Testing::HeadlessOptions StockTest::Options() {
    Platform::Testing::HeadlessOptions options;
    options.engine.systemLanguage = Platform::SystemLanguage::English;
    options.engine.platform = RunsOn();
    return options;
}

void StockTest::SetUp() {
    UiTest::SetUp();
    App<>::ResetStatics();
    BeforeStart();
    const IPromise<> ready = StockApp::Create(nullptr, logger, factory_, false);
    windows_ = dynamic_cast<WindowsManager*>(StockApp::Main().WindowsManager());
    ASSERT_NE(windows_, nullptr);
    // A first frame, so that a request between frames finds a last frame of kStep.
    Step();
    EXPECT_RESOLVED(ready);
}

void StockTest::TearDown() {
    App<>::ResetStatics();
    UiTest::TearDown();
}

Strings StockTest::Stack() {
    Strings names;
    for (IWindow* window : windows_->GetWindowStack()) names.push_back(dynamic_cast<Window*>(window)->ClassName());
    return names;
}

std::string StockTest::Screenshot(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(TOWER_TEST_BINARY_DIR) / "stock";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".png")).string();
    Platform::Testing::ScreenshotUi(path, 720, 1280);
    return path;
}

}  // namespace StockTesting
