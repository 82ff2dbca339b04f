/*
 * Starts and stops the application around each stock window test. SetUp() brings up the engine,
 * clears the application's statics, gives the test its turn in BeforeStart(), and then creates the
 * application from the factory's modules.
 */
#include "StockTestSupport.h"

#include "core/app/ModuleRegistry.h"
#include "support/PromiseExpectations.h"
#include "ui/stock/RateUsManager.h"

TOWER_MODULE(TestSupport::ScriptedAdsManager, OrvaneFramework::IAdsManager)

namespace StockTesting {

StockFactory::StockFactory() {
    Add<TestSupport::ScriptedAdsManager, IAdsManager>();
    Add(ModuleLink::Create<IRateUsManager>(ModuleRegistry::Class<RateUsManager>(), {},
                                           ModuleConfigLink("Configs/RateUsConfig")));
}

Platform::Testing::HeadlessOptions StockTest::Options() {
    Platform::Testing::HeadlessOptions options = StockFixture::Options();
    options.engine.platform = RunsOn();
    return options;
}

void StockTest::SetUp() {
    UiTest::SetUp();
    App<>::ResetStatics();
    // Has to precede Create(), so that settings written here are there when the modules start.
    BeforeStart();
    const IPromise<> ready = StockApp::Create(nullptr, logger, factory_, false);
    windows_ = dynamic_cast<WindowsManager*>(StockApp::Main().WindowsManager());
    ASSERT_NE(windows_, nullptr);
    // A first frame, so that a request between frames finds a last frame of kStep.
    Step();
    EXPECT_RESOLVED(ready);
}

void StockTest::TearDown() {
    // The application goes first, while the engine it runs on is still up.
    App<>::ResetStatics();
    UiTest::TearDown();
}

}  // namespace StockTesting
