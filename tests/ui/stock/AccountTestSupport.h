#pragma once

// The account screens' test bench: the headless UI engine with an application of the real timer, local cache,
// server clock, localization (the built-in table in English), resources and windows manager (the game's own
// template, so every window template is instantiated), and the fake cloud login, Facebook account link and
// Facebook client of AccountFakes.h, each of which a test can leave out.
//
// Frames are 0.125 s of real and game time: a show or hide animation ends within Settle().

#include <gtest/gtest.h>

#include <string>

#include "AccountFakes.h"
#include "core/app/App.h"
#include "core/app/ILogger.h"
#include "core/app/ModuleLink.h"
#include "core/services/ILocalizationManager.h"
#include "support/ListModuleFactory.h"
#include "support/UiTest.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowsManager.h"

namespace AccountTesting {

inline constexpr float kStep = 0.125f;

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

// A link with a template copies it, as the manifest does.
class AccountFactory : public TestSupport::ListModuleFactory {
public:
    MadeModule CreateModule(const ModuleLink& link) override { return link.CreateModule(); }
};

class AccountTest : public Platform::Testing::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;
    Platform::Testing::HeadlessOptions Options() override;
    virtual Fakes Modules() { return {}; }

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

    void Step(int frames = 1) { Frames(frames, kStep); }
    void Settle() { Step(12); }
    // Class names of the shown windows, top first.
    Strings Stack();
    // The text the message box shows, or empty when it is not up.
    std::string PopUpText();
    template <class T>
    static bool Active(const Platform::ObjectPtr<T>& component) {
        return component && component->gameObject()->activeInHierarchy();
    }
    static bool Active(const Platform::ObjectPtr<Platform::GameObject>& object) {
        return object && object->activeInHierarchy();
    }
    template <class T>
    static bool Click(const Platform::ObjectPtr<T>& control) {
        return Platform::Testing::ClickOn(control.get());
    }
    // Writes the screen to <build>/account/<name>.png at 720 x 1280 and answers the path.
    std::string Screenshot(const std::string& name);

    QuietLogger logger;

private:
    AccountFactory factory_;
    WindowsManager* windows_ = nullptr;
};

}  // namespace AccountTesting
