// The login module's reports, save slot and account window in the game's reward application, booted from its own
// manifest against the embedded backend and its server functions, on the simulated ad network and the desktop's
// install-referrer file: what it sends is read back from the backend's database.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/data/ICloudSave.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/backend/Backend.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/Encoding.h"
#include "platform/device/InstallReferrer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/render/Image.h"
#include "platform/sql/Database.h"
#include "rewards/RewardAppTest.h"
#include "rewards/sdk/KlemborApp.h"
#include "support/Screenshot.h"
#include "ui/stock/CloudManagerWindow.h"
#include "ui/stock/SyncCloudSaveWindowPopUp.h"

namespace KlemborTesting {
namespace {

namespace fs = std::filesystem;
using namespace OrvaneFramework;
using KlemborSDK::KlemborApp;
using Platform::Backend::Backend;
using Strings = std::vector<std::string>;

// SetUp pastes this into a JSON string as it stands, so it must hold no quotes or backslashes. The
// backend's table is expected to return it unchanged.
constexpr const char* kReferrer = "utm_source=partner&utm_medium=banner&utm_campaign=spring";

// The game's save, as the slot keeps it.
struct GameSave : ICloudSave {
    std::int32_t level = 1;
    std::int64_t coins = 0;
    std::int64_t savedAt = 0;

    // The save time is left out of these pairs and is given by SaveTimestamp instead.
    std::vector<std::pair<std::string, std::string>> GetValuesDescription() const override {
        return {{"Level", std::to_string(level)}, {"Coins", std::to_string(coins)}};
    }
    std::int64_t SaveTimestamp() const override { return savedAt; }
};
// The order of the members here is the order of the keys in the stored JSON, which the slot test
// compares as text. A new field has to be added here and in that expected text.
BOOST_DESCRIBE_STRUCT(GameSave, (), (level, coins, savedAt))

class AccountServicesAppTest : public RewardTesting::RewardAppTest {
protected:
    // The services are put in place before the tests call Boot, and after the base's SetUp because
    // they use its folder.
    void SetUp() override {
        RewardAppTest::SetUp();
        // Adverts that load at once and are watched to their end.
        network = std::make_shared<Platform::Ads::SimulatedAdNetwork>(Platform::Ads::SimulatedAdOptions{
            .show = Platform::Ads::ShowOutcome::EarnAndClose(), .pauseWhileShowing = false});
        Platform::Ads::AdNetwork::SetService(network);
        Platform::Device::InstallReferrer::SetService(
            std::make_shared<Platform::Device::DesktopInstallReferrerService>(folder));
        // The pieces join into one JSON object around kReferrer. The file is closed at the end of
        // the statement, so it is complete before the application reads it.
        std::ofstream(folder / Platform::Device::DesktopInstallReferrerService::kFileName)
            << R"({"referrer": ")" << kReferrer << R"(", "referrerClickTime": 1704067200})";
    }
    void TearDown() override {
        // The base is torn down first, while the services are still set. They are static and
        // outlive the fixture, so they are then cleared to keep this test's network and folder out
        // of the next one.
        RewardAppTest::TearDown();
        Platform::Ads::AdNetwork::SetService(nullptr);
        Platform::Device::InstallReferrer::SetService(nullptr);
    }

    fs::path Database() const { return folder / "backend.db"; }

    // The rows of the backend's table, each its `columns` first columns joined by spaces (NULL as "-").
    Strings Rows(const std::string& select, int columns) {
        // Opened anew on each call, so a condition polled by RunUntil sees the rows present at
        // that moment.
        auto db = Platform::Sql::Database::Open(Database());
        Strings rows;
        // Step moves the same row object on and returns false at the end, so a query without rows
        // gives an empty list.
        for (auto& row = db.Query(select); row.Step();) {
            std::string text;
            for (int column = 0; column < columns; ++column) {
                // A space goes before each column but the first: the values P1, interstitial and
                // NULL become "P1 interstitial -".
                text += (column ? " " : "") + (row.IsNull(column) ? std::string("-") : row.Text(column));
            }
            rows.push_back(text);
        }
        return rows;
    }

    // A sky and the ground below the windows, as the game's screen is.
    static void StandInGame() {
        auto* game = Platform::GameObject::Create("Game")->AddComponent<Platform::Canvas>();
        // A negative order puts this canvas beneath those with an order of zero or more.
        game->SetSortingOrder(-1);
        // The anchors are fractions of the canvas, and the parts are listed from back to front,
        // since later siblings are drawn over earlier ones. The sky fills everything, and the haze
        // starts at 0.3, where the ground ends.
        const struct {
            const char* name;
            Platform::Vector2 min, max;
            Platform::Color colour;
        } parts[] = {{"Sky", {0, 0}, {1, 1}, {0.36f, 0.67f, 0.92f, 1}},
                     {"Haze", {0, 0.3f}, {1, 0.55f}, {0.59f, 0.8f, 0.96f, 1}},
                     {"Ground", {0, 0}, {1, 0.3f}, {0.35f, 0.67f, 0.36f, 1}}};
        for (const auto& part : parts) {
            auto* rect = Platform::GameObject::Create(part.name, game->transform())->AddComponent<Platform::RectTransform>();
            rect->SetAnchors(part.min, part.max);
            // With no extra size the rectangle is exactly its anchored area: on a 720 by 1280
            // screen the ground is 720 by 384.
            rect->SetSizeDelta({});
            rect->gameObject()->AddComponent<Platform::Image>()->SetColor(part.colour);
        }
    }
    static std::string Screenshot(const std::string& name) {
        const fs::path directory = fs::path(TOWER_TEST_BINARY_DIR) / "account";
        fs::create_directories(directory);
        const std::string path = (directory / (name + ".png")).string();
        // The pixel positions that the account window test reads depend on this size.
        Platform::Testing::ScreenshotUi(path, 720, 1280);
        return path;
    }

    std::shared_ptr<Platform::Ads::SimulatedAdNetwork> network;
};

TEST_F(AccountServicesAppTest, TheReferrerAndTheWatchedAdvertsReachTheBackendsStore) {
    ASSERT_TRUE(Settled(Boot()));
    ICloudAuthentication& auth = *KlemborApp::Main().Auth();
    ASSERT_TRUE(auth.Connected().Value());
    const std::string player = auth.Profile()->Id().value_or("");
    // A missing id has become an empty string, which stops the test here instead of weakening the
    // comparisons below.
    ASSERT_FALSE(player.empty());
    const std::string build = std::to_string(BootConfig::Main().buildNumber);

    // After the login.
    const std::string referrers = "SELECT player_id, referrer, build_number, pemble_installed FROM install_referrers";
    // The report is sent apart from the boot's promise, so the row is polled for.
    ASSERT_TRUE(RunUntil([&] { return !Rows(referrers, 4).empty(); }));
    // The whole list is compared, so a second report would fail as well. The last 0 is the
    // pemble_installed column.
    EXPECT_EQ(Rows(referrers, 4), Strings{player + " " + kReferrer + " " + build + " 0"});

    IAdsManager& ads = *KlemborApp::Main().Ads();
    ASSERT_TRUE(RunUntil([&] { return ads.IsRewardedReady(); }));
    const auto rewarded = ads.ShowRewarded("fortune_wheel");
    ASSERT_TRUE(Settled(rewarded));
    ASSERT_TRUE(RunUntil([&] { return ads.IsInterstitialReady(); }));
    const IPromise<> interstitial = ads.ShowInterstitial("level_end");
    ASSERT_TRUE(Settled(interstitial));

    // Ordering by rowid puts the rewarded advert first, as it is shown and settled before the
    // interstitial.
    const std::string reports =
        "SELECT player_id, kind, user_id, placement, advertisement_id_hash, build_number FROM ad_reports ORDER BY rowid";
    ASSERT_TRUE(RunUntil([&] { return Rows(reports, 6).size() == 2; }));
    // The login's custom id, kept only as its hash.
    const std::string accountHash = Platform::Crypto::ToHexLower(
        Platform::Crypto::Sha256(Platform::Crypto::AsBytes(auth.LoggedInCustomId().value_or(""))));
    // The interstitial's placement is expected to be NULL, hence the "-", although "level_end" was
    // passed when showing it. The rewarded report keeps its "fortune_wheel".
    EXPECT_EQ(Rows(reports, 6), (Strings{player + " rewarded " + player + " fortune_wheel " + accountHash + " " + build,
                                      player + " interstitial " + player + " - " + accountHash + " " + build}));
}

TEST_F(AccountServicesAppTest, TheAccountWindowShowsThePlayerAndTheSaveSlotKeepsTheSavePrivate) {
    ASSERT_TRUE(Settled(Boot()));
    ICloudAuthentication& auth = *KlemborApp::Main().Auth();
    const auto named = auth.SetDisplayName("Ada Lovelace");
    ASSERT_TRUE(Settled(named));

    // A first start: the default goes into the empty slot, as the player's own entry.
    GameSave fresh;
    fresh.level = 12;
    fresh.coins = 4250;
    // Three hours, 10800 seconds, before the server's clock rather than the machine's.
    fresh.savedAt = KlemborApp::Main().ServerTime()->Now().Value() - 3 * 3600;
    // The callback holds its own copy, so the local save stays available for the expected text
    // below.
    const auto save = auth.GetSaveData<GameSave>([fresh] { return fresh; });
    ASSERT_TRUE(Settled(save));
    ASSERT_TRUE(RunUntil([&] { return !Rows("SELECT key FROM user_data", 1).empty(); }));
    EXPECT_EQ(Rows("SELECT key, value, public FROM user_data", 3),
              Strings{R"(save_data {"level":12,"coins":4250,"savedAt":)" +
                          std::to_string(fresh.savedAt) + "} 0"});

    StandInGame();
    IWindowsManager& windows = *KlemborApp::Main().WindowsManager();
    // The window gets the address of the application's own login module. The save's type is passed
    // as a value, because the window's arguments are not a template over it.
    windows.Show<CloudManagerWindow, CloudManagerWindow::Args>(
        {.Manager = &auth, .Facebook = nullptr, .CloudSaveType = CloudSaveType::Of<GameSave>(), .OnSyncCloudSave = {}});
    // Twelve frames of 0.125 s make 1.5 s, so that the window has finished appearing before its
    // pixels are read.
    headless().Frames(12, 0.125f);
    auto& window = *windows.GetWindow<CloudManagerWindow>();
    EXPECT_TRUE(window.profilePanel->activeInHierarchy());
    EXPECT_EQ(window.profileNameText->text(), "Ada Lovelace");
    EXPECT_EQ(window.connectionStatusText->text(), "Online");
    const Platform::Render::Image shot = Platform::Render::ReadPng(Screenshot("account-app"));
    // The white panel, beside its buttons, over the sky dimmed by the backdrop.
    const Platform::Color32 panel = shot.GetPixel(75, 640);
    // The three channels must average above 240 of 255, which is close to white.
    EXPECT_GT(panel.r + panel.g + panel.b, 3 * 240);
    const Platform::Color32 sky = shot.GetPixel(8, 1270);
    EXPECT_GT(sky.b, sky.r);
    // Undimmed, the sky's blue would be about 235 (0.92 * 255). The limit is about 141, so the
    // check fails if the backdrop does not darken it.
    EXPECT_LT(sky.b, 0.92f * 255 * 0.6f);

    // The cloud save, read back from the slot.
    window.OnDownloadCloudSaveClick();
    // The click only starts the download, so the popup is waited for.
    ASSERT_TRUE(RunUntil([&] { return windows.GetWindow<SyncCloudSaveWindowPopUp>()->IsShown(); }));
    headless().Frames(12, 0.125f);
    // Kept for viewing only: no pixel of this picture is checked.
    Screenshot("account-app-cloud-save");
}

}  // namespace
}  // namespace KlemborTesting
