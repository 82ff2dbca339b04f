#pragma once

// The stock windows' test bench: an application of the modules of StockFixture.h (English unless switched), the
// rate-us module and a scripted ads module.

#include <string>

#include "StockFixture.h"
#include "core/app/App.h"
#include "core/app/ILogger.h"
#include "core/services/ILocalizationManager.h"
#include "platform/engine/Application.h"
#include "support/Loggers.h"
#include "support/ScriptedAdsManager.h"

namespace StockTesting {

class StockApp : public App<StockApp> {};

using RecordingLogger = TestSupport::RecordingLogger;

class StockFactory : public WindowModules {
public:
    StockFactory();
};

class StockTest : public StockFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    Platform::Testing::HeadlessOptions Options() override;
    // The platform the engine reports: the desktop's by default.
    virtual Platform::RuntimePlatform RunsOn() { return Platform::RuntimePlatform::LinuxPlayer; }
    // Runs before the application starts, with the engine up.
    virtual void BeforeStart() {}
    // Where the test names more modules.
    StockFactory& factory() { return factory_; }

    WindowsManager& windows() { return *windows_; }
    template <class W>
    W& Get() {
        return *windows_->GetWindow<W>();
    }
    ILocalizationManager& local() { return *StockApp::Main().Local(); }
    TestSupport::ScriptedAdsManager& ads() { return *StockApp::Main().GetModule<TestSupport::ScriptedAdsManager>(); }

    // Class names of the shown windows, top first.
    Strings Stack() { return StackOf(*windows_); }
    // Writes the screen to <build>/stock/<name>.png and answers the path.
    std::string Screenshot(const std::string& name) { return ScreenshotIn("stock", name); }

    RecordingLogger logger;

private:
    StockFactory factory_;
    WindowsManager* windows_ = nullptr;
};

}  // namespace StockTesting
