#pragma once

// The stock windows' test bench: the headless UI engine with an application of the real timer, local cache,
// localization (the built-in table, English unless switched), resources and windows manager (the game's own
// template, so every stock window template is instantiated), the rate-us module, and a scripted ads module.
//
// Frames are 0.125 s of real time: the default half-second show or hide animation ends within Settle().

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/app/ILogger.h"
#include "core/app/ModuleFactory.h"
#include "core/app/ModuleLink.h"
#include "core/services/ILocalizationManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "support/ListModuleFactory.h"
#include "support/ScriptedAdsManager.h"
#include "support/UiTest.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowsManager.h"

namespace StockTesting {

using namespace OrvaneFramework;
using Strings = std::vector<std::string>;

inline constexpr float kStep = 0.125f;

class StockApp : public App<StockApp> {};

// Keeps every line as "Level: text".
class RecordingLogger : public ILogger {
public:
    Strings lines;
    void Log(std::string_view message) override { lines.push_back("Log: " + std::string(message)); }
    void LogError(std::string_view message) override { lines.push_back("Error: " + std::string(message)); }
    void LogWarning(std::string_view message) override { lines.push_back("Warning: " + std::string(message)); }
    void LogException(const std::exception_ptr& exception) override {
        lines.push_back("Exception: " + Platform::Describe(exception).message);
    }
};

// The test modules; a link with a template copies it, as the manifest does.
class StockFactory : public TestSupport::ListModuleFactory {
public:
    StockFactory();
    MadeModule CreateModule(const ModuleLink& link) override { return link.CreateModule(); }
};

class StockTest : public Platform::Testing::UiTest {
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

    void Step(int frames = 1) { Frames(frames, kStep); }
    // Long enough for any show or hide animation, and the request queued behind it, to end.
    void Settle() { Step(12); }
    // Class names of the shown windows, top first.
    Strings Stack();
    // Active in the scene.
    template <class T>
    static bool Active(const Platform::ObjectPtr<T>& thing) {
        if constexpr (std::is_same_v<T, Platform::GameObject>) {
            return thing && thing->activeInHierarchy();
        } else {
            return thing && thing->gameObject()->activeInHierarchy();
        }
    }
    // A press and a release at the centre of the control; true when the control is the topmost target there.
    template <class T>
    static bool Click(const Platform::ObjectPtr<T>& control) {
        return Platform::Testing::ClickOn(control.get());
    }
    // Writes the screen to <build>/stock/<name>.png at 720 x 1280 and answers the path.
    std::string Screenshot(const std::string& name);

    RecordingLogger logger;

private:
    StockFactory factory_;
    WindowsManager* windows_ = nullptr;
};

}  // namespace StockTesting
