// The reward application as the game boots it, with the desktop's install-referrer service and events file on the
// data folder: the analytics hub with its four adapters, and the Android referrer provider over the desktop file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/app/AppBoot.h"
#include "core/modules/IAnalyticsManager.h"
#include "core/modules/IInstallReferrerProvider.h"
#include "monetization/analytics/AnalyticsHub.h"
#include "monetization/privacy/PrivacyPolicyProvider.h"
#include "platform/analytics/Events.h"
#include "platform/backend/Backend.h"
#include "platform/device/InstallReferrer.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/json/Json.h"
#include "rewards/sdk/KlemborApp.h"
#include "support/HeadlessEngine.h"
#include "support/PromiseExpectations.h"
#include "support/ScriptedBackend.h"
#include "support/Wait.h"

namespace {

using namespace OrvaneFramework;

// Points the events sink and the referrer service at the headless engine's data folder before a
// test boots the application. The backend client is set by the test itself but cleared here with
// the rest.
class AnalyticsWiringTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The application's state is static, so one left by an earlier test in the same process is
        // dropped before this one boots.
        App<>::ResetStatics();
        // Opening a file for writing does not create its folder, and the test writes the referrer
        // file here.
        std::filesystem::create_directories(headless().dataFolder());
        events = std::make_shared<Platform::Analytics::EventsFile>(
            Platform::Analytics::EventsFileOptions{.path = EventsPath()});
        Platform::Analytics::Events::SetSink(events);
        Platform::Device::InstallReferrer::SetService(
            std::make_shared<Platform::Device::DesktopInstallReferrerService>(headless().dataFolder()));
    }
    void TearDown() override {
        // The application goes first, while the backend, referrer service and sink it uses are
        // still set. The engine goes last.
        App<>::ResetStatics();
        Platform::Backend::Backend::SetClient(nullptr);
        Platform::Device::InstallReferrer::SetService(nullptr);
        Platform::Analytics::Events::SetSink(nullptr);
        EngineTest::TearDown();
    }
    std::filesystem::path EventsPath() { return headless().dataFolder() / Platform::Analytics::EventsFile::kFileName; }
    std::vector<std::string> EventNames() {
        // Events may still be buffered in the sink, so they are written out before the file is
        // read. Each call reads it from the start and returns all the events so far.
        events->Flush();
        std::vector<std::string> names;
        std::ifstream in(EventsPath());
        // Each line is a JSON object of its own and becomes "<sdk> <name>", such as "AppMetrica
        // interstitial_watched".
        for (std::string line; std::getline(in, line);) {
            const auto json = Platform::Json::Parse(line);
            names.push_back(std::string(json.at("sdk").as_string()) + " " + std::string(json.at("name").as_string()));
        }
        return names;
    }

    std::shared_ptr<Platform::Analytics::EventsFile> events;
};

TEST_F(AnalyticsWiringTest, TheHubSendsToTheEventsFileAndTheReferrerComesFromTheDesktopFile) {
    std::ofstream(headless().dataFolder() / Platform::Device::DesktopInstallReferrerService::kFileName)
        << R"({"referrer": "utm_source=partner&utm_medium=banner", "referrerClickTime": 1704067200})";
    // The consent given before, and a backend that answers the login: the boot ends once the login and the
    // progress tracker's start have answered.
    Platform::PlayerPrefs::SetInt(PrivacyPolicyProvider::PRIVACY_POLICY_ACCEPTED_KEY, 1);
    auto backend = std::make_shared<Platform::Testing::ScriptedBackend>();
    backend->SetDefault("LoginWithCustomID", Platform::Testing::ScriptedBackend::LoginAnswer("P1"));
    // Set before BootUp, because the login is sent during the boot.
    Platform::Backend::Backend::SetClient(backend);
    const IPromise<> ready = AppBoot<>::BootUp<KlemborSDK::KlemborAppBoot>();
    // After the login, the progress tracker's configuration document, data sync and version check, a frame each.
    Frames(5);
    EXPECT_RESOLVED(ready);
    IApp& app = KlemborSDK::KlemborApp::Main();

    // The cast gives null both for a missing module and for one of another class, so the assertion
    // below covers both.
    auto* hub = dynamic_cast<AnalyticsHub*>(app.GetModule<IAnalyticsManager>());
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->GetSubmodules<IAnalyticsManager>().size(), 4u);
    hub->LogInterstitialWatched();
    EXPECT_TRUE(log().Contains(Platform::LogType::Log, "ANALYTICS INTERSTITIAL WATCHED"));
    // Two of the four adapters write to the events file. The comparison is exact, so an event
    // written there during the boot would fail it too.
    EXPECT_EQ(EventNames(),
              (std::vector<std::string>{"AppsFlyer interstitial_watched", "AppMetrica interstitial_watched"}));

    auto* provider = app.GetModule<IInstallReferrerProvider>();
    ASSERT_NE(provider, nullptr);
    const auto referrer = provider->GetReferrer();
    // The condition runs a frame on each poll, so the engine keeps moving while the promise is
    // pending.
    ASSERT_TRUE(Platform::Testing::WaitUntil([&] {
        Frame();
        return referrer.CurrentState() != PromiseState::Pending;
    }));
    EXPECT_TRUE(log().Contains(Platform::LogType::Log,
                               "AndroidReferrerProvider referrer: utm_source=partner&utm_medium=banner"));
    referrer.Done([](const InstallReferrer& r) {
        EXPECT_EQ(r.referrer, "utm_source=partner&utm_medium=banner");
        // The file's 1704067200 counts seconds since 1970 in UTC, which is midnight on 1 January
        // 2024.
        EXPECT_EQ(r.referrerClickTime, Platform::DateTime(2024, 1, 1, 0, 0, 0, Platform::DateTimeKind::Utc));
    });
    // A rejected promise would skip the checks in the callback above without failing, so the
    // outcome is checked on its own.
    EXPECT_RESOLVED(referrer);
}

}  // namespace
