#pragma once

// The game's reward application, booted from its own manifest and configuration with the real login,
// configuration, wallet and cloud-function modules, against the embedded backend with the server's functions and
// the shipped title data. The backend's database and clock outlive the runs, so a second Boot is a restart.
//
//     ASSERT_TRUE(Settled(Boot()));
//     backendClock->Advance(60'000);
//     EXPECT_EQ(Server("GetWallet").at("rubyCredits"), 15);

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <boost/json/value.hpp>

#include "core/app/AppBoot.h"
#include "core/services/ServiceTestSupport.h"
#include "monetization/privacy/PrivacyPolicyProvider.h"
#include "platform/backend/Backend.h"
#include "platform/backend/LocalBackend.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/PlayerPrefs.h"
#include "rewards/sdk/KlemborApp.h"
#include "server/CloudFunctions.h"
#include "support/AwaitBackend.h"

namespace RewardTesting {

class RewardAppTest : public ServiceTesting::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        local = std::make_shared<Platform::Backend::LocalBackend>(Platform::Backend::LocalBackendOptions{
            .database = folder / "backend.db",
            .titleData = std::filesystem::path(TOWER_SOURCE_DIR) / "assets" / "Backend" / "title-data",
            .functions = TowerServer::CloudFunctions::Table(),
            .clock = backendClock});
        Platform::Backend::Backend::SetClient(local);
    }
    void TearDown() override {
        ServiceTest::TearDown();
        Platform::Backend::Backend::SetClient(nullptr);
    }

    // A run of the game's reward layer on the test's data folder, with the consent given in an earlier run;
    // `beforeBoot` runs in the new engine before the boot starts.
    OrvaneFramework::IPromise<> Boot(const std::function<void()>& beforeBoot = {}) {
        StartRun();
        Platform::PlayerPrefs::SetInt(OrvaneFramework::PrivacyPolicyProvider::PRIVACY_POLICY_ACCEPTED_KEY, 1);
        if (beforeBoot) beforeBoot();
        return OrvaneFramework::AppBoot<>::BootUp<KlemborSDK::KlemborAppBoot>();
    }

    // Runs frames, waiting for the backend's worker, until the condition holds.
    bool RunUntil(const std::function<bool()>& condition) {
        for (int frame = 0; frame < 2000; ++frame) {
            if (condition()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }
    bool Settled(const OrvaneFramework::IBasePromise& promise) {
        return RunUntil([&] { return promise.CurrentState() != OrvaneFramework::PromiseState::Pending; });
    }
    // A function of the server, called as the logged-in player; null when the call failed.
    boost::json::value Server(const std::string& name) {
        const auto answer = Platform::Backend::Testing::Await<Platform::Backend::ExecuteCloudScriptResult>(
            *local, [&](auto ok, auto fail) { local->ExecuteCloudScript({.FunctionName = name}, ok, fail); });
        return answer.ok() ? answer.result().FunctionResult : boost::json::value();
    }

    std::shared_ptr<Platform::FakeDeviceClock> backendClock = std::make_shared<Platform::FakeDeviceClock>();
    std::shared_ptr<Platform::Backend::LocalBackend> local;
};

}  // namespace RewardTesting
