/*
 * Starts a new application for each test and takes it down again. SetUp registers the server clock
 * and the fakes that Modules() asks for, clears the application statics, runs BeforeStart and
 * creates the application, whose ready promise must have resolved one step later.
 */
#include "AccountTestSupport.h"

#include "core/app/ModuleRegistry.h"
#include "core/services/ServerTimeManager.h"
#include "support/PromiseExpectations.h"
#include "ui/stock/PopUpWindow.h"

TOWER_MODULE(AccountTesting::FakeCloudAuthentication, OrvaneFramework::ICloudAuthentication)
TOWER_MODULE(AccountTesting::FakeFacebookLink, OrvaneFramework::IFacebookCloudAuthentication)
TOWER_MODULE(AccountTesting::FakeFacebookProfile, OrvaneFramework::IFacebookProfile)

namespace AccountTesting {

void AccountTest::SetUp() {
    UiTest::SetUp();
    const Fakes fakes = Modules();
    factory_.Add<ServerTimeManager, IServerTime>();
    if (fakes.cloud) factory_.Add<FakeCloudAuthentication, ICloudAuthentication>();
    if (fakes.facebookLink) factory_.Add<FakeFacebookLink, IFacebookCloudAuthentication>();
    if (fakes.facebookProfile) factory_.Add<FakeFacebookProfile, IFacebookProfile>();
    App<>::ResetStatics();
    // No application exists here, so objects made in this hook find their modules only after
    // Create below.
    BeforeStart();
    const IPromise<> ready = AccountApp::Create(nullptr, logger, factory_, false);
    windows_ = dynamic_cast<WindowsManager*>(AccountApp::Main().WindowsManager());
    ASSERT_NE(windows_, nullptr);
    Step();
    EXPECT_RESOLVED(ready);
}

void AccountTest::TearDown() {
    // The application goes first, while the engine is still up.
    App<>::ResetStatics();
    UiTest::TearDown();
}

std::string AccountTest::PopUpText() {
    auto& popUp = Get<PopUpWindow>();
    return popUp.IsShown() ? popUp.messageText->text() : std::string();
}

}  // namespace AccountTesting
