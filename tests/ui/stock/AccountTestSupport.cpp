#include "AccountTestSupport.h"

#include <filesystem>

#include "core/app/ModuleLink.h"
#include "core/app/ModuleRegistry.h"
#include "core/services/CoroutineTimer.h"
#include "core/services/JsonSerializator.h"
#include "core/services/LocalizationManager.h"
#include "core/services/ResourcesManager.h"
#include "core/services/ServerTimeManager.h"
#include "support/PromiseExpectations.h"
#include "support/Screenshot.h"
#include "support/ScriptedNetworkManager.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/windows/WindowsManagerTemplate.h"

TOWER_MODULE(AccountTesting::FakeCloudAuthentication, OrvaneFramework::ICloudAuthentication)
TOWER_MODULE(AccountTesting::FakeFacebookLink, OrvaneFramework::IFacebookCloudAuthentication)
TOWER_MODULE(AccountTesting::FakeFacebookProfile, OrvaneFramework::IFacebookProfile)
TOWER_MODULE(TestSupport::ScriptedNetworkManager, OrvaneFramework::INetworkManager)

namespace AccountTesting {

Platform::Testing::HeadlessOptions AccountTest::Options() {
    Platform::Testing::HeadlessOptions options;
    options.engine.systemLanguage = Platform::SystemLanguage::English;
    return options;
}

void AccountTest::SetUp() {
    UiTest::SetUp();
    const Fakes fakes = Modules();
    factory_.Add<CoroutineTimer, ITimer>();
    factory_.Add<JsonSerializator, ISerializator>();
    factory_.Add<ServerTimeManager, IServerTime>();
    factory_.Add<TestSupport::ScriptedNetworkManager, INetworkManager>();
    factory_.Add(ModuleLink::Create<ILocalizationManager>(ModuleRegistry::Class<LocalizationManager>(), {},
                                                          ModuleConfigLink("Configs/LocalizationConfig")));
    factory_.Add<ResourcesManager, IResourcesManager>();
    factory_.Add(ModuleLink::Create<IWindowsManager>(ModuleRegistry::Class<WindowsManager>(),
                                                     BehaviourModuleLink(std::string(WindowsManagerTemplatePath))));
    if (fakes.cloud) factory_.Add<FakeCloudAuthentication, ICloudAuthentication>();
    if (fakes.facebookLink) factory_.Add<FakeFacebookLink, IFacebookCloudAuthentication>();
    if (fakes.facebookProfile) factory_.Add<FakeFacebookProfile, IFacebookProfile>();
    App<>::ResetStatics();
    const IPromise<> ready = AccountApp::Create(nullptr, logger, factory_, false);
    windows_ = dynamic_cast<WindowsManager*>(AccountApp::Main().WindowsManager());
    ASSERT_NE(windows_, nullptr);
    Step();
    EXPECT_RESOLVED(ready);
}

void AccountTest::TearDown() {
    App<>::ResetStatics();
    UiTest::TearDown();
}

Strings AccountTest::Stack() {
    Strings names;
    for (IWindow* window : windows_->GetWindowStack()) names.push_back(dynamic_cast<Window*>(window)->ClassName());
    return names;
}

std::string AccountTest::PopUpText() {
    auto& popUp = Get<PopUpWindow>();
    return popUp.IsShown() ? popUp.messageText->text() : std::string();
}

std::string AccountTest::Screenshot(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(TOWER_TEST_BINARY_DIR) / "account";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".png")).string();
    Platform::Testing::ScreenshotUi(path, 720, 1280);
    return path;
}

}  // namespace AccountTesting
