#pragma once

// The login module's bench: runs of a headless engine on one data folder (so what a run stores is there in the
// next, as across restarts), each with an application of the login module over a scripted backend client, a
// scripted network module and a consent that the test gives. The advertising identifier is asked of the test too:
// each request waits in `adIdRequests` until AnswerAdId.
//
//     StartRun();
//     auto ready = CreateApp();                 // the start asks for consent
//     Consent(true);                            // the login id is asked for
//     AnswerAdId("ad-1");                       // the login is sent
//     Frame();                                  // ... and answered (ScriptedBackend: at the next pump)
//     EXPECT_RESOLVED(ready);

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/PlayfabAuthManager.h"
#include "core/app/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "support/HeadlessEngine.h"
#include "support/ListModuleFactory.h"
#include "support/Loggers.h"
#include "support/PromiseExpectations.h"
#include "support/ScriptedBackend.h"
#include "support/ScriptedNetworkManager.h"

namespace LoginTesting {

using namespace OrvaneFramework;
using Platform::Testing::ScriptedBackend;
using Strings = std::vector<std::string>;

class LoginApp : public App<LoginApp> {};

// Every Comply waits for the test's answer; the first one that is asked for is the one answered.
class ScriptedConsent : public Module, public virtual IPrivacyPolicyProvider {
public:
    bool IsInCompliance() const override { return false; }
    IPromise<bool> Comply() override {
        asked.push_back(Promise<bool>::Create());
        return asked.back();
    }
    std::deque<Promise<bool>> asked;
};

class LoginTest : public ::testing::Test {
protected:
    static constexpr const char* kConfigPath = "Tests/PlayfabConfig";

    void SetUp() override;
    void TearDown() override;
    // The modules of the application, added to `factory` by SetUp.
    virtual void AddModules();

    // Ends the last run, then starts an engine on the data folder.
    void StartRun();
    void EndRun();
    // The application of the factory's modules; its ready promise.
    IPromise<> CreateApp() { return LoginApp::Create(nullptr, logger, factory, false); }
    // StartRun, CreateApp and the consent given: the login id is being asked for.
    IPromise<> Start();
    // The modules that windows need (localization, resources, the windows manager with every window), added to
    // the factory before the login's run starts.
    void AddWindows();

    PlayfabAuthManager& auth() { return *LoginApp::Main().GetModule<PlayfabAuthManager>(); }
    ScriptedConsent& consent() { return *LoginApp::Main().GetModule<ScriptedConsent>(); }
    TestSupport::ScriptedNetworkManager& net() {
        return *LoginApp::Main().GetModule<TestSupport::ScriptedNetworkManager>();
    }
    // A new backend client in place of the last one, as a restart of the program has.
    void FreshBackend();
    // Answers the oldest consent request.
    void Consent(bool accepted);
    // The device identifier of the data folder.
    static std::string DeviceId() { return Platform::SystemInfo::deviceUniqueIdentifier(); }
    // Answers the oldest advertising-identifier request.
    void AnswerAdId(const std::string& id, bool trackingEnabled = true, const std::string& error = {});

    void Frame(float seconds = Platform::Testing::kFrameTime) { headless_->Frame(seconds); }
    // Long enough for a window's show or hide animation, and what was queued behind it, to end.
    void Settle() { headless_->Frames(12, 0.125f); }
    Platform::Testing::HeadlessEngine& headless() { return *headless_; }
    // Frames of 1/60 s for about that long.
    void Seconds(float seconds) { headless_->Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    Platform::LogCapture& log() { return headless_->log(); }
    Platform::Engine& engine() { return headless_->engine(); }
    // Every line the engine log and the application's logger got.
    Strings AllLines();

    // The custom ids the logins sent, in order.
    Strings SentLoginIds();
    // A login's answer for the player, with the info payload the module asks for.
    static boost::json::object LoginAnswer(const std::string& playFabId, bool newlyCreated = false);

    PlayfabConfig config;
    // Set by a fixture's constructor: without it the application has no ICloudAuthentication.
    bool withLoginModule = true;
    // The platform of the runs that start after it is set.
    Platform::RuntimePlatform platform = Platform::RuntimePlatform::LinuxPlayer;
    std::shared_ptr<ScriptedBackend> backend = std::make_shared<ScriptedBackend>();
    TestSupport::RecordingLogger logger;
    TestSupport::ListModuleFactory factory;
    std::vector<Platform::AdvertisingIdentifierCallback> adIdRequests;
    std::filesystem::path folder;

private:
    std::vector<Platform::Resources::RegistrationId> registrations_;
    std::unique_ptr<Platform::Testing::HeadlessEngine> headless_;
};

}  // namespace LoginTesting
