#pragma once

// The lotteries through the real cloud-function, wallet and configuration modules and the embedded backend with the
// server's functions and the shipped title data, on a database that outlives a restart of the program (one folder a
// test: the test runner starts the tests of such a fixture side by side). The backend starts every player with 50
// Zindels.
//
//     StartLotteries();                           // logged in, the lotteries up
//     EXPECT_EQ(Enroll("fortune_wheel").type, LotteryResultType::Success);
//     EXPECT_EQ(Balance(), Credits());

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "cloud/PlayfabConfigManager.h"
#include "cloud/WalletManager.h"
#include "core/app/ModuleRegistry.h"
#include "platform/backend/Backend.h"
#include "platform/backend/LocalBackend.h"
#include "platform/engine/DeviceClock.h"
#include "rewards/lottery/LotteryTest.h"
#include "server/CloudFunctions.h"
#include "support/Wait.h"

namespace KlemborSDK::Testing {

namespace fs = std::filesystem;
using Platform::Backend::Backend;
using Platform::Backend::LocalBackend;

// 2024-01-01 00:00 UTC, where the backend's clock starts.
inline constexpr std::int64_t kStart = 1'704'067'200;
inline constexpr std::int64_t kDay = 86'400;

class LotteryEndToEndTest : public LotteryTest {
protected:
    void ChangeManifest(ModuleManifest& manifest) override {
        LotteryTest::ChangeManifest(manifest);
        manifest.wallet = ModuleLink::Create<IWalletManager>(ModuleRegistry::Class<WalletManager>());
        manifest.cloudConfig = ModuleLink::Create<ICloudConfigManager>(
            ModuleRegistry::Class<PlayfabConfigManager>(), {}, ModuleConfigLink("Configs/PlayfabConfigManagerConfig"));
    }
    void SetUp() override {
        LotteryTest::SetUp();
        fakes.script = true;
        fs::remove_all(folder);
        OpenBackend();
    }
    void TearDown() override {
        LotteryTest::TearDown();
        Backend::SetClient(nullptr);
    }

    // A new embedded backend on the database, logged in as the one player.
    void OpenBackend() {
        Backend::SetClient(nullptr);
        local = std::make_shared<LocalBackend>(
            Platform::Backend::LocalBackendOptions{.database = folder / "backend.db",
                                                   .titleData = kTitleData,
                                                   .settings = {{"startingCredits", 50}},
                                                   .functions = TowerServer::CloudFunctions::Table(),
                                                   .clock = clock});
        local->SetTitleId("LOCAL");
        Backend::SetClient(local);
        bool loggedIn = false;
        local->LoginWithCustomID({.CustomId = "device", .CreateAccount = true}, [&](const auto&) { loggedIn = true; },
                                 {});
        ASSERT_TRUE(Platform::Testing::WaitUntil([&] {
            Frame();
            return loggedIn;
        }));
    }
    // The program started again: a new engine and application over a new backend on the same database.
    void Restart() {
        LotteryTest::TearDown();
        LotteryTest::SetUp();
        OpenBackend();
    }
    // Lottery::Init, with the player logged in, until it has settled.
    void StartLotteries() {
        const IPromise<> init = InitHeld();
        Auth().LogIn("Ann");
        ReleaseBoot();
        ASSERT_EQ(Settle(init), "resolved");
    }
    // The balance the wallet shows.
    int Credits() { return Get<IWalletManager>().Credits().Value(); }
    // The balance the backend keeps.
    int Balance() {
        auto* script = App<>::Core()->GetModule<ICloudScriptManager>();
        const auto wallet = script->ExecuteCloudScript<OrvaneFramework::Wallet>("GetWallet", nullptr);
        EXPECT_EQ(Settle(wallet), "resolved");
        int balance = -1;
        wallet.Done([&](const CloudScriptResult<OrvaneFramework::Wallet>& answer) {
            if (answer.second == CloudScriptResponseCode::OK) balance = answer.first.rubyCredits;
        });
        return balance;
    }
    LotteryResult Enroll(const std::string& id) {
        const auto enrolled = Lottery::Instant().Enroll(id);
        EXPECT_EQ(Settle(enrolled), "resolved");
        LotteryResult result{LotteryResultType::ConnectionError, -1};
        enrolled.Done([&](const LotteryResult& r) { result = r; });
        return result;
    }

    const fs::path kTitleData = fs::path(TOWER_SOURCE_DIR) / "assets/Backend/title-data";
    // One folder a test: the test runner starts the tests of this fixture side by side.
    const fs::path folder = fs::path(TOWER_TEST_BINARY_DIR) / "lottery-local-backend" /
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::shared_ptr<Platform::FakeDeviceClock> clock = std::make_shared<Platform::FakeDeviceClock>();
    std::shared_ptr<LocalBackend> local;
};

}  // namespace KlemborSDK::Testing
