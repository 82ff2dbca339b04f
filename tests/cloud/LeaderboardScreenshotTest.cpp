// The leaderboard window and the account window over the real login, leaderboards and Facebook link modules and the
// embedded backend, seeded with players and the Facebook friends of the player, drawn to PNG files in the build tree
// (leaderboards/<scene>.png) for a person to look at: the global board with the player's row, the friends' board
// after the window linked the account, and the account window linked.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LeaderboardFixture.h"
#include "cloud/PlayfabFacebookManager.h"
#include "core/services/LocalizationManager.h"
#include "core/services/ResourcesManager.h"
#include "platform/backend/Backend.h"
#include "platform/backend/LocalBackend.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/render/Image.h"
#include "support/AccountFakes.h"
#include "support/Screenshot.h"
#include "support/ScriptedFacebookProfile.h"
#include "support/UiTest.h"
#include "ui/stock/CloudManagerWindow.h"
#include "ui/stock/LeaderboardWindow.h"
#include "ui/windows/WindowsManager.h"
#include "ui/windows/WindowsManagerTemplate.h"

namespace LoginTesting {
namespace {

namespace Backend = Platform::Backend;

// Takes the login and board steps of the base fixture but answers them from a LocalBackend in
// place of the scripted client. Helpers that read the scripted client's calls, such as
// SentLoginIds, would find none here.
class LeaderboardScreenshotTest : public LeaderboardTest {
protected:
    LeaderboardScreenshotTest() {
        // The constructor runs before SetUp, so the base boards are gone before set-up starts. The
        // ids have to match the statistic names in Seed and the score keys the test sets.
        boards.clear();
        boards.push_back(Board("best_score", 100, "Best score"));
        boards.push_back(Board("best_level", 100, "Best level"));
    }

    void SetUp() override {
        LeaderboardTest::SetUp();
        // The base set-up must run first: it empties and creates the folder the database goes
        // into, so the seed meets no rows of an earlier run.
        Backend::LocalBackendOptions options{.database = folder / "backend.db", .answerByNextDrain = true};
        options.seed = Seed();
        local_ = std::make_shared<Backend::LocalBackend>(std::move(options));
        // Has to follow the base set-up, which installs the scripted client; in the other order
        // that client would replace this one.
        Backend::Backend::SetClient(local_);
    }
    void TearDown() override {
        LeaderboardTest::TearDown();
        local_.reset();
    }
    void AddModules() override {
        LeaderboardTest::AddModules();
        // Runs in the middle of the base set-up, before the local backend exists. The link module
        // reads the same configuration resource as the login module, and the last three modules
        // are those AddWindows would add.
        factory.Add<TestSupport::ScriptedFacebookProfile, IFacebookProfile>()
            .Add(ModuleLink::Create<IFacebookCloudAuthentication>(ModuleRegistry::Class<PlayfabFacebookManager>(), {},
                                                                  ModuleConfigLink(kConfigPath)))
            .Add(ModuleLink::Create<ILocalizationManager>(ModuleRegistry::Class<LocalizationManager>(), {},
                                                          ModuleConfigLink("Configs/LocalizationConfig")))
            .Add<ResourcesManager, IResourcesManager>()
            .Add(ModuleLink::Create<IWindowsManager>(ModuleRegistry::Class<WindowsManager>(),
                                                     BehaviourModuleLink(std::string(WindowsManagerTemplatePath))));
    }

    // Ada's Facebook friends and the players the boards hold before her, their best scores packed as the game
    // posts them.
    static Backend::LocalBackendSeed Seed() {
        Backend::LocalBackendSeed seed;
        // The five ids in Ada's list must reappear as the facebookId of players below, or those
        // friends have no row on the friends' board.
        seed.facebookUsers = {{.id = "fb-ada",
                               .name = "Ada Lovelace",
                               .accessTokens = {"ada-token"},
                               .friends = {"fb-grace", "fb-alan", "fb-barbara", "fb-ken", "fb-margaret"}},
                              {.id = "fb-grace", .name = "Grace Hopper"},
                              {.id = "fb-alan", .name = "Alan Turing"},
                              {.id = "fb-barbara", .name = "Barbara Liskov"},
                              {.id = "fb-ken", .name = "Ken Thompson"},
                              {.id = "fb-margaret", .name = "Margaret Hamilton"}};
        // Ada is not seeded; the test posts her 48250. Eight scores here are higher, the lowest of
        // them Ken's 52000, which makes her 9th of 13. Four of her five friends are higher, so
        // there she is 5th of 6. A changed score or link shifts the positions the test expects.
        const struct {
            const char* name;
            const char* facebookId;
            int score;
            int level;
        } players[] = {
            {"Grace", "fb-grace", 1250000, 87},     {"Alan", "fb-alan", 987000, 74}, {"Edsger", nullptr, 452100, 66},
            {"Barbara", "fb-barbara", 310000, 61},  {"Donald", nullptr, 180500, 55}, {"Frances", nullptr, 99800, 48},
            {"Niklaus", nullptr, 75300, 41},        {"Ken", "fb-ken", 52000, 37},    {"Dennis", nullptr, 31400, 30},
            {"Margaret", "fb-margaret", 12800, 22}, {"Linus", nullptr, 9950, 18},    {"Bjarne", nullptr, 4200, 11},
        };
        for (const auto& player : players) {
            Backend::LocalSeededPlayer seeded{.displayName = player.name};
            // A null pointer must not reach the assignment, so the field keeps its default for
            // players without a link.
            if (player.facebookId) seeded.facebookId = player.facebookId;
            // Packing keeps the order of the scores: 1250000 has seven digits and becomes 4125,
            // 987000 has six and becomes 3987. The level goes in as it is, since numbers below
            // 1000 pack to themselves.
            seeded.statistics = {{"best_score", PlayfabLeaderboard::ToStatistic(BigNumber(player.score))},
                                 {"best_level", player.level}};
            seed.players.push_back(std::move(seeded));
        }
        return seed;
    }

    WindowsManager& windows() { return *LoginApp::Main().GetModule<WindowsManager>(); }
    // Hides the base Settle, which runs 12 such frames. The default of 16 frames of 0.125 s gives
    // two seconds of game time; a small count just lets pending answers arrive.
    void Settle(int frames = 16) {
        for (int i = 0; i < frames; ++i) Frame(0.125f);
    }

    // A sky above the ground, under the windows.
    static void MakeStandInGame() {
        auto* game = Platform::GameObject::Create("Game")->AddComponent<Platform::Canvas>();
        game->SetSortingOrder(-1);
        const auto layer = [&](const char* name, Platform::Vector2 top, Platform::Color color) {
            auto* rect = Platform::GameObject::Create(name, game->transform())->AddComponent<Platform::RectTransform>();
            // With a size delta of zero the rectangle is exactly its anchor span: {1, 0.3} makes
            // the ground 384 of 1280 pixels high.
            rect->SetAnchors({0, 0}, top);
            rect->SetSizeDelta({});
            rect->gameObject()->AddComponent<Platform::Image>()->SetColor(color);
        };
        layer("Sky", {1, 1}, {0.42f, 0.68f, 0.95f, 1});
        layer("Ground", {1, 0.3f}, {0.36f, 0.7f, 0.38f, 1});
    }

    // Writes the screen to <build>/leaderboards/<name>.png at 720 x 1280; the picture.
    static Platform::Render::Image Screenshot(const std::string& name) {
        const auto directory = std::filesystem::path(TOWER_TEST_BINARY_DIR) / "leaderboards";
        std::filesystem::create_directories(directory);
        return Platform::Testing::ScreenshotUi((directory / (name + ".png")).string(), 720, 1280);
    }
    // Flips the row, so y counts from the opposite edge to GetPixel's, and this fits only pictures
    // 1280 high, as Screenshot makes them. The three channels must sum to more than 720: 250, 250,
    // 230 passes, 255, 255, 200 does not.
    static bool White(const Platform::Render::Image& image, int x, int y) {
        const Platform::Color32 pixel = image.GetPixel(x, 1279 - y);
        return pixel.r + pixel.g + pixel.b > 3 * 240;
    }

    static std::vector<std::string> Names(const std::vector<Entry>& rows) {
        std::vector<std::string> names;
        for (const Entry& row : rows) names.push_back(std::to_string(row->Position()) + " " + row->DisplayName());
        return names;
    }

private:
    std::shared_ptr<Backend::LocalBackend> local_;
};

TEST_F(LeaderboardScreenshotTest, TheBoardsOfTheLocalBackendGlobalAndFriendsAndTheAccountLinked) {
    Start();
    AnswerAdId("ad-ada");
    Settle(2);
    ASSERT_TRUE(auth().Connected().Value());
    auth().SetDisplayName("Ada");
    // 48250 has two digits beyond three and is sent as 2482, so it comes back as 48200 in the
    // check below.
    scores->score = {{"best_score", 48250}, {"best_level", 39}};
    const IPromise<> posted = leaderboards().ForcePostAllScores();
    Settle(4);
    ASSERT_EQ(Outcome(posted), "resolved");
    LoginApp::Main().GetModule<TestSupport::ScriptedFacebookProfile>()->profile =
        TestSupport::FacebookUser("fb-ada", "ada-token", "Ada Lovelace");
    MakeStandInGame();

    // Read after the rename, because a rename drops the boards. The test and the window then share
    // these board objects, so the checks below see what the window fetched.
    const Boards shown = leaderboards().GetLeaderboards();
    windows().Show<LeaderboardWindow, Boards>(shown);
    Settle();
    const std::vector<std::string> global = Names(shown[0]->GetPlayers());
    ASSERT_EQ(global.size(), 13u);
    EXPECT_EQ(global[0], "1 Grace");
    EXPECT_EQ(global[8], "9 Ada");
    ASSERT_TRUE(shown[0]->GetPlayerEntry());
    EXPECT_EQ(shown[0]->GetPlayerEntry()->Position(), 9);
    EXPECT_EQ(shown[0]->GetPlayerEntry()->Score().Value().ToString(), "48200");
    EXPECT_TRUE(White(Screenshot("leaderboard-global"), 70, 400));

    auto& window = *windows().GetWindow<LeaderboardWindow>();
    // One click sets off both the link and the switch to friends; the test itself makes no call to
    // link.
    EXPECT_TRUE(Platform::Testing::ClickOn(window.friendsOnlyLeaderboardButton.get()));
    Settle();
    ASSERT_TRUE(LoginApp::Main().GetModule<IFacebookCloudAuthentication>()->IsLinked());
    EXPECT_TRUE(window.IsCurrentlyFriendsOnly());
    // Positions are counted anew among friends: without Edsger, third on the global board, Barbara
    // moves from 4 to 3.
    EXPECT_EQ(Names(shown[0]->GetPlayers()),
              (std::vector<std::string>{"1 Grace", "2 Alan", "3 Barbara", "4 Ken", "5 Ada", "6 Margaret"}));
    EXPECT_TRUE(White(Screenshot("leaderboard-friends"), 70, 400));

    // The account window's link button reads the link when it first finds the link module and at each of its
    // OnLogin: a Facebook login, which now reaches the same account.
    windows().HideAll();
    IFacebookCloudAuthentication* facebook = LoginApp::Main().GetModule<IFacebookCloudAuthentication>();
    // Kept to show that the Facebook login lands on the same player. A missing id still fails the
    // check: it becomes an empty string here, and an empty optional does not equal that.
    const std::string player = auth().Profile()->Id().value_or("");
    const IPromise<CloudActionResult> login = facebook->Login();
    Settle();
    EXPECT_EQ(Outcome(login), "resolved");
    EXPECT_EQ(auth().Profile()->Id(), player);
    windows().Show<CloudManagerWindow, CloudManagerWindow::Args>(
        {&auth(), facebook, CloudSaveType::Of<AccountTesting::TestSave>(), {}});
    Settle();
    EXPECT_EQ(windows().GetWindow<CloudManagerWindow>()->linkFacebookButton->statusText->text(), "Unlink account");
    EXPECT_TRUE(White(Screenshot("account-linked"), 70, 640));
}

}  // namespace
}  // namespace LoginTesting
