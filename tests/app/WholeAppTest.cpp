// The whole program headless against the embedded backend: the shipped boot configuration and manifest, the real
// modules, the consent answered as --consent accept answers it.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cloud/PlayfabConfigManager.h"
#include "core/app/App.h"
#include "core/modules/ICloudAuthentication.h"
#include "core/modules/IWalletManager.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Resources.h"
#include "platform/json/Json.h"
#include "rewards/sdk/Klembor.h"
#include "support/PromiseExpectations.h"
#include "support/WholeApp.h"

namespace WholeAppTesting {

// A configuration asset of the test's own, kept in step with its title-data document.
struct SyncedTestConfig : Platform::ScriptableObject {
    std::int32_t level = 1;
    std::string label = "shipped";
};
BOOST_DESCRIBE_STRUCT(SyncedTestConfig, (), (level, label))

}  // namespace WholeAppTesting

TOWER_ASSET_CLASS(WholeAppTesting::SyncedTestConfig)

namespace WholeAppTesting {
namespace {

using namespace OrvaneFramework;
using KlemborSDK::Klembor;
using TestSupport::WholeApp;

constexpr const char* kSyncedConfig = "Tests/SyncedTestConfig";

IWalletManager& Wallet() { return *App<>::Core()->GetModule<IWalletManager>(); }

// Spends through the facade and runs frames until the spend has settled; whether the backend took it.
bool Spend(WholeApp& app, std::int32_t amount) {
    const IPromise<bool> spent = Klembor::SpendZindels(amount);
    app.RunUntil([&] { return spent.CurrentState() != PromiseState::Pending; }, 10);
    EXPECT_RESOLVED(spent) << amount;
    bool result = false;
    spent.Done([&](bool value) { result = value; });
    return result;
}

// The shipped configuration of the configuration sync, with the test's asset in its list.
std::unique_ptr<Platform::Object> SyncingTheTestConfig() {
    std::ifstream in(Platform::Resources::assetsFolder() / "Resources" / "Configs" / "PlayfabConfigManagerConfig.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto config = std::make_unique<PlayfabConfigManagerConfig>();
    Platform::Json::FromJson(text, *config);
    config->configsToSync.push_back(ConfigAssetLink(kSyncedConfig));
    return config;
}

TEST(WholeAppTest, BootsTheRewardLayerLoggedIntoTheLocalBackend) {
    WholeApp app;
    ASSERT_TRUE(app.Boot()) << "not up after " << app.frames() << " frames";
    EXPECT_EQ(App<>::State(), AppState::ModulesInitialized);
    EXPECT_TRUE(Klembor::Connected().Value());
    EXPECT_TRUE(App<>::Core()->GetModule<ICloudAuthentication>()->LoggedIn());
    EXPECT_EQ(app.BackendAccounts(), 1);
    EXPECT_EQ(app.log().Messages(Platform::LogType::Exception), std::vector<std::string>{});
}

TEST(WholeAppTest, CreditsHoldTheBalanceTheBackendKeeps) {
    WholeApp app({.backendSettings = {{"startingCredits", 40}}});
    ASSERT_TRUE(app.Boot());
    EXPECT_EQ(app.BackendCredits(), 40);
    EXPECT_EQ(Wallet().Credits().Value(), 40);
    EXPECT_EQ(Klembor::Zindels().Value(), 40);

    // A later start shows what the backend keeps by then, not the balance the device kept.
    app.Restart();
    app.SetBackendCredits(70);
    ASSERT_TRUE(app.Boot());
    EXPECT_EQ(Wallet().Credits().Value(), 70);
    EXPECT_EQ(Klembor::Zindels().Value(), 70);
}

TEST(WholeAppTest, ATitleDataDocumentEditedWhileItRunsReachesItsAssetWithinOneSyncPeriod) {
    WholeApp app;
    app.Provide("Configs/PlayfabConfigManagerConfig", SyncingTheTestConfig);
    app.Provide(kSyncedConfig, [] { return std::make_unique<SyncedTestConfig>(); });
    app.WriteTitleData("SyncedTestConfig", R"({"level": 2})");
    ASSERT_TRUE(app.Boot());
    auto& config = *Platform::Resources::Load<SyncedTestConfig>(kSyncedConfig);
    EXPECT_EQ(config.level, 2);
    EXPECT_EQ(config.label, "shipped");

    app.WriteTitleData("SyncedTestConfig", R"({"level": 3, "label": "edited"})");
    const float period = Platform::Resources::Load<PlayfabConfigManagerConfig>("Configs/PlayfabConfigManagerConfig")
                             ->autoSyncFrequency;
    ASSERT_GT(period, 0);
    // The pass begins a period after the last one ended; its answer comes by the next frame.
    app.Seconds(period);
    EXPECT_TRUE(app.RunUntil([&] { return config.level == 3; }, 2)) << config.level;
    EXPECT_EQ(config.label, "edited");
}

TEST(WholeAppTest, ASpendChangesTheBalanceTheBackendKeepsAcrossARestart) {
    WholeApp app({.backendSettings = {{"startingCredits", 40}}});
    ASSERT_TRUE(app.Boot());
    EXPECT_TRUE(Spend(app, 15));
    EXPECT_EQ(app.BackendCredits(), 25);
    EXPECT_EQ(Klembor::Zindels().Value(), 25);

    // The next start logs into the same account, whose balance the wallet reads again.
    app.Restart();
    ASSERT_TRUE(app.Boot());
    EXPECT_EQ(app.BackendAccounts(), 1);
    EXPECT_EQ(Klembor::Zindels().Value(), 25);
    // The backend refuses more than the balance, and the balance stays.
    EXPECT_FALSE(Spend(app, 26));
    EXPECT_EQ(app.BackendCredits(), 25);
    EXPECT_EQ(Klembor::Zindels().Value(), 25);
    EXPECT_TRUE(Spend(app, 25));
    EXPECT_EQ(app.BackendCredits(), 0);
    EXPECT_EQ(Klembor::Zindels().Value(), 0);
}

}  // namespace
}  // namespace WholeAppTesting

