#pragma once

// The account screens' test bench: an application of the modules of StockFixture.h (English), the server clock,
// and the fake cloud login, Facebook account link and Facebook client of support/AccountFakes.h, each of which a
// test can leave out.

#include <string>

#include "StockFixture.h"
#include "core/app/App.h"
#include "core/app/ILogger.h"
#include "core/services/ILocalizationManager.h"
#include "support/AccountFakes.h"

namespace AccountTesting {

using StockTesting::kStep;

class AccountApp : public App<AccountApp> {};

class QuietLogger : public ILogger {
public:
    void Log(std::string_view) override {}
    void LogError(std::string_view message) override { errors.emplace_back(message); }
    void LogWarning(std::string_view) override {}
    void LogException(const std::exception_ptr& exception) override {
        errors.push_back(Platform::Describe(exception).message);
    }
    Strings errors;
};

// Which fakes the application has.
struct Fakes {
    bool cloud = true;
    bool facebookLink = true;
    bool facebookProfile = true;
};

class AccountTest : public StockTesting::StockFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual Fakes Modules() { return {}; }
    // Runs before the application starts, with the engine up.
    virtual void BeforeStart() {}

    WindowsManager& windows() { return *windows_; }
    template <class W>
    W& Get() {
        return *windows_->GetWindow<W>();
    }
    FakeCloudAuthentication& cloud() { return *AccountApp::Main().GetModule<FakeCloudAuthentication>(); }
    FakeFacebookLink& facebookLink() { return *AccountApp::Main().GetModule<FakeFacebookLink>(); }
    FakeFacebookProfile& facebookProfile() { return *AccountApp::Main().GetModule<FakeFacebookProfile>(); }
    ILocalizationManager& local() { return *AccountApp::Main().Local(); }
    std::int64_t Now() { return AccountApp::Main().ServerTime()->Now().Value(); }

    // Class names of the shown windows, top first.
    Strings Stack() { return StackOf(*windows_); }
    // The text the message box shows, or empty when it is not up.
    std::string PopUpText();
    // Writes the screen to <build>/account/<name>.png and answers the path.
    std::string Screenshot(const std::string& name) { return ScreenshotIn("account", name); }

    QuietLogger logger;

private:
    StockTesting::WindowModules factory_;
    WindowsManager* windows_ = nullptr;
};

}  // namespace AccountTesting
