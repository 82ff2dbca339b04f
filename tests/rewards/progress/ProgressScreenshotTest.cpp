// The progress window's tabs, the completion toast and the reward badge drawn by the desktop's renderer to PNG files
// in the build tree (progress/<scene>.png) for a person to look at; the offers' icons come from a server on this
// machine. Each picture is checked at a pixel or two.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ProgressWindowTestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/net/TestImages.h"
#include "platform/render/Image.h"
#include "rewards/progress/detail/RewardArt.h"
#include "rewards/progress/detail/RewardLook.h"
#include "support/LocalHttpServer.h"
#include "support/Screenshot.h"
#include "support/UiTest.h"
#include "support/Wait.h"
#include "ui/stock/StockStyle.h"

namespace ProgressWindowTesting {
namespace {

using Platform::Color32;
using Platform::GameObject;

// A game's icon: a square of the colour with a light shape in the middle, as PNG bytes.
std::vector<std::uint8_t> GameIconPng(Color32 colour, Color32 light, int shape) {
    constexpr int size = 128;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixels run from 0 to 127, so 63.5 is the exact middle: x = 0 gives -63.5 and x = 127
            // gives 63.5, which keeps the shapes symmetric.
            const float dx = static_cast<float>(x) - 63.5f;
            const float dy = static_cast<float>(y) - 63.5f;
            bool inside = false;
            switch (shape) {
                case 0: inside = std::sqrt(dx * dx + dy * dy) < 38; break;                         // a ball
                // Adding the two distances instead of taking the root gives a square standing on
                // its corner.
                case 1: inside = std::abs(dx) + std::abs(dy) < 44; break;                          // a gem
                case 2: inside = std::abs(dx) < 14 || std::abs(dy) < 14; break;                    // a cross
                // Rows count downwards, so the tip is at the top, at dy = -40. The half width
                // grows by 0.55 a row, reaching about 41.5 pixels at the lowest row, dy = 35.5.
                default: inside = dy > -40 && dy < 36 && std::abs(dx) < (dy + 40) * 0.55f; break;  // a peak
            }
            // The background darkens towards the bottom, from the full colour in row 0 to about
            // 0.65 of it in row 127. The light shape is not shaded.
            const float shade = 1 - static_cast<float>(y) / size * 0.35f;
            const Color32 pixel = inside ? light
                                         : Color32(static_cast<std::uint8_t>(colour.r * shade),
                                                   static_cast<std::uint8_t>(colour.g * shade),
                                                   static_cast<std::uint8_t>(colour.b * shade), 255);
            // Four bytes a pixel, row after row from the top, matching the channel count of 4
            // given to the encoder.
            pixels.insert(pixels.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
        }
    }
    return Platform::Net::TestImages::Png(size, size, 4, pixels);
}

// The fixture serves the icons, builds the scene and turns it into a PNG. A test sets up the data,
// opens the window or raises an event, calls Screenshot, and hands the returned path to At to
// check a pixel.
class ProgressScreenshotTest : public ProgressWindowTest {
protected:
    void SetUp() override {
        ProgressWindowTest::SetUp();
        const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> icons = {
            {"/icons/ball.png", GameIconPng({231, 76, 60, 255}, {255, 236, 179, 255}, 0)},
            {"/icons/gem.png", GameIconPng({52, 152, 219, 255}, {178, 235, 242, 255}, 1)},
            {"/icons/cross.png", GameIconPng({46, 204, 113, 255}, {255, 255, 255, 255}, 2)},
            {"/icons/peak.png", GameIconPng({155, 89, 182, 255}, {255, 224, 130, 255}, 3)},
            {"/icons/sun.png", GameIconPng({243, 156, 18, 255}, {255, 250, 205, 255}, 0)},
        };
        for (const auto& [path, png] : icons) {
            // The handler keeps its own copy of the bytes, because icons is gone once SetUp
            // returns while requests come in during the test.
            server.server().Get(path, [png](const httplib::Request&, httplib::Response& response) {
                response.set_content(std::string(png.begin(), png.end()), "image/png");
            });
        }
        // All the routes are registered before the server starts to answer.
        server.Start();
    }

    Offer OfferWithIcon(const std::string& id, const std::string& title, const std::string& desc, int hours, int reward,
                        const std::string& icon) {
        Offer offer = MakeOffer(id, hours, reward, "https://store.example/" + id);
        offer.title = title;
        offer.desc = desc;
        // With no icon name the offer keeps whatever MakeOffer gave it, and no request goes to
        // this server for it.
        if (!icon.empty()) offer.iconUrl = server.Url("/icons/" + icon + ".png");
        return offer;
    }

    // A sky above the ground with a stand-in tower, on a canvas under the windows'.
    static void MakeStandInGame() {
        Platform::Canvas* game = GameObject::Create("Game")->AddComponent<Platform::Canvas>();
        game->SetSortingOrder(-1);
        // The corners are fractions of the canvas counted from the bottom left. With a size delta
        // of zero the rectangle fills exactly the area between them, whatever the canvas measures.
        const auto layer = [&](const char* name, Platform::Vector2 min, Platform::Vector2 max, Platform::Color colour) {
            auto* rect = GameObject::Create(name, game->transform())->AddComponent<Platform::RectTransform>();
            rect->SetAnchors(min, max);
            rect->SetSizeDelta({});
            rect->gameObject()->AddComponent<Platform::Image>()->SetColor(colour);
        };
        // Later siblings are drawn over earlier ones, so the sky has to come first and the rings
        // last.
        layer("Sky", {0, 0}, {1, 1}, {0.42f, 0.68f, 0.95f, 1});
        layer("Ground", {0, 0}, {1, 0.22f}, {0.36f, 0.7f, 0.38f, 1});
        layer("Tower", {0.44f, 0.22f}, {0.56f, 0.8f}, {0.95f, 0.9f, 0.85f, 1});
        // The rings are 0.045 high with gaps of the same size. The last one starts at 0.27 + 5 *
        // 0.09 = 0.72 and ends at 0.765, just under the tower's top at 0.8.
        for (int ring = 0; ring < 6; ++ring) {
            const float y = 0.27f + ring * 0.09f;
            layer("Ring", {0.28f, y}, {0.72f, y + 0.045f},
                  ring == 3 ? Platform::Color(0.2f, 0.2f, 0.25f, 1) : Platform::Color(0.98f, 0.45f, 0.3f, 1));
        }
    }

    // Frames until every icon download has answered.
    void AwaitIcons() {
        // A row's loading icon is active until its download has answered, so the wait ends when
        // none is left. Frames have to run meanwhile, since the answers are taken up in them. If
        // time runs out the test is marked as failed but goes on, and the picture is still
        // written.
        EXPECT_TRUE(Platform::Testing::WaitUntil([&] {
            headless().Frame(0.05f);
            for (OfferView* row : OfferRows()) {
                if (row->icon->loadingIcon->gameObject()->activeSelf()) return false;
            }
            return true;
        }));
        Wait(1);
    }

    std::string Screenshot(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(TOWER_TEST_BINARY_DIR) / "progress";
        // Creating a folder that already exists is not an error, so every scene can ask for it.
        std::filesystem::create_directories(folder);
        const std::string path = (folder / (name + ".png")).string();
        Platform::Testing::ScreenshotUi(path, 720, 1280);
        return path;
    }
    // The colour at the point of the 720 x 1280 picture (row 0 the top one).
    static Color32 At(const std::string& path, int x, int y) {
        const Platform::Render::Image image = Platform::Render::ReadPng(path);
        // GetPixel counts rows from the bottom, so the row is turned round: y = 390 from the top
        // becomes 1280 - 1 - 390 = 889.
        return image.GetPixel(x, image.height() - 1 - y);
    }

    Platform::Testing::LocalHttpServer server;
};

TEST_F(ProgressScreenshotTest, TheAchievementsTab) {
    // Each step starts where the one before it ended, as in 0 to 5, 5 to 15, 15 to 30.
    achievements = {Achievement("levels", {{0, 5}, {5, 15}, {15, 30}, {30, 50}}, 1, 11),
                    Achievement("streak", {{0, 3}, {3, 6}, {6, 10}}, 1, 6),
                    Achievement("perfect", {{0, 2}, {2, 5}, {5, 10}}, 3, 10), Achievement("rings", {{0, 250}}, 0, 90)};
    StartWindows();
    walletModule().credits.SetValue(1250);
    // The statuses are set directly rather than worked out from the progress values, one
    // achievement for each look a card can have here. They go in after StartWindows, and before
    // Open shows them.
    Tracker().achievementStatus = {{"levels", Status::Active},
                                   {"streak", Status::Completed},
                                   {"perfect", Status::Rewarded},
                                   {"rings", Status::Active}};
    Tracker().anyRewardAvailable = true;
    Open();
    const std::string path = Screenshot("achievements");
    // The white face of the first card.
    const Color32 card = At(path, 360, 390);
    // The sum of the three channels must be above 720, an average of more than 240 each, so only a
    // nearly white pixel passes.
    EXPECT_GT(card.r + card.g + card.b, 3 * 240);
}

TEST_F(ProgressScreenshotTest, TheQuestsTab) {
    quests = {Quest("videos", 5, 2, 25), Quest("coins", 50, 50, 40), Quest("daily", 3, 3, 30),
              Quest("rings", 100, 100, 60)};
    quests[3].data.rewardClaimed = true;
    StartWindows();
    // The cooldown has 42 * 60 + 17 = 2537 seconds to run. The change is made to the fixture's own
    // list, so the list is handed to the tracker again on the next line.
    quests[2].data.unlockTimestamp = Now() + 42 * 60 + 17;
    Tracker().quests = quests;
    Tracker().questStatus = {{"videos", Status::Active},
                             {"coins", Status::Completed},
                             {"daily", Status::OnCooldown},
                             {"rings", Status::Rewarded}};
    walletModule().credits.SetValue(1250);
    Tracker().anyRewardAvailable = Tracker().rewardIsQuest = true;
    Open();
    const std::string path = Screenshot("quests");
    const Color32 card = At(path, 360, 390);
    EXPECT_GT(card.r + card.g + card.b, 3 * 240);
}

TEST_F(ProgressScreenshotTest, TheOffersTabInEveryStatusWithIconsFromAServer) {
    const std::int64_t start = kClockStart;
    // The start times spread the rows over the statuses. "ball" has not been started; "gem" began
    // 5 hours and 1234 seconds ago with 72 hours given; "cross" has 0 hours and began three days
    // ago; "peak" began 30 hours ago with only 24 given; "sun" is completed, and "plain" is
    // claimed as well.
    StartWindows({{OfferWithIcon("ball", "Bouncy Ball Rush", "Install and reach level 10", 48, 150, "ball"), {}},
                  {OfferWithIcon("gem", "Gem Kingdom", "Match 500 gems in the first week", 72, 300, "gem"),
                   {.startTimestamp = start - 5 * 3600 - 1234}},
                  {OfferWithIcon("cross", "Medic Tycoon", "Open your third hospital", 0, 80, "cross"),
                   {.startTimestamp = start - 3 * 24 * 3600}},
                  {OfferWithIcon("peak", "Summit Climb", "Reach the summit of the first mountain", 24, 120, "peak"),
                   {.startTimestamp = start - 30 * 3600}},
                  {OfferWithIcon("sun", "Sunny Farm", "Harvest 20 crops", 24, 90, "sun"),
                   {.startTimestamp = start - 3600, .completed = true}},
                  {OfferWithIcon("plain", "Word Trek", "Solve 30 puzzles", 24, 60, ""),
                   {.startTimestamp = start - 7200, .completed = true, .claimed = true}}});
    walletModule().credits.SetValue(1250);
    Open();
    // The offers panel is brought up first, because AwaitIcons looks at the rows on it.
    Window().OnTabPanelClick(Window().offerWallPanel.get());
    AwaitIcons();
    // Showing the row downloads its icon exactly once.
    EXPECT_EQ(server.RequestCount("/icons/ball.png"), 1u);
    const std::string path = Screenshot("offers");
    const Color32 card = At(path, 360, 390);
    EXPECT_GT(card.r + card.g + card.b, 3 * 240);
    // The rows below, scrolled into view.
    auto* scroll = Window().offerWallPanel->GetComponentInChildren<Platform::ScrollRect>();
    // 10000 is far more than six rows need, so the list goes to its end without its height being
    // known. The frames that follow let it settle before the picture, which is kept for viewing
    // only: none of its pixels is checked.
    scroll->SetContentAnchoredPosition({0, 10000});
    Wait(0.25f);
    Screenshot("offers-scrolled");
}

TEST_F(ProgressScreenshotTest, TheToastOverTheGame) {
    StartWindows();
    MakeStandInGame();
    QuestConfig quest = Quest("videos", 5, 5, 25).config;
    // The configuration and the status have to be in place before the update is raised, since the
    // update carries only the quest's data.
    Tracker().questConfigs = {{"videos", quest}};
    Tracker().questStatus = {{"videos", Status::Completed}};
    Tracker().questUpdated(Quest("videos", 5, 5).data);
    Wait(1);
    const std::string path = Screenshot("toast");
    // The sky beside the toast, not dimmed.
    const Color32 sky = At(path, 4, 600);
    EXPECT_GT(sky.b, 220);
}

TEST_F(ProgressScreenshotTest, TheBadgeOnTheEntry) {
    GameObject* badge = nullptr;
    // The menu is built inside the callback, and badge is captured by reference so that the object
    // made there can be checked after StartWindows returns.
    StartWindows({}, [&] {
        MakeStandInGame();
        auto* canvas = GameObject::Create("Menu")->AddComponent<Platform::Canvas>();
        auto* entry = GameObject::Create("Entry", canvas->transform())->AddComponent<Platform::RectTransform>();
        // Anchor and pivot are both the top-right corner, so the offset places that corner: 40 in
        // from the right and 200 down. On the 720 x 1280 picture the entry covers columns 500 to
        // 680 and rows 200 to 380.
        entry->SetAnchors({1, 1}, {1, 1});
        entry->SetPivot({1, 1});
        entry->SetSizeDelta({180, 180});
        entry->SetAnchoredPosition({-40, -200});
        OrvaneFramework::StockStyle::AddRounded(entry, KlemborSDK::detail::RewardLook::kViolet, 60);
        KlemborSDK::detail::RewardLook::AddIcon(
            OrvaneFramework::StockStyle::MakeRect(entry, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 120}),
            KlemborSDK::detail::RewardArt::Trophy());
        badge = KlemborSDK::detail::RewardLook::MakeBadge(entry);
    });
    EXPECT_FALSE(badge->activeSelf());
    Tracker().anyRewardAvailable = true;
    // The flag is set first, because the update is what makes the badge look at it. An empty
    // record is enough: the badge depends on whether any reward is available, not on which quest
    // changed.
    Tracker().questUpdated(QuestData{});
    EXPECT_TRUE(badge->activeSelf());
    const std::string path = Screenshot("badge");
    // The badge's red at the entry's top-right corner.
    const Color32 red = At(path, 652, 210);
    EXPECT_GT(red.r, 200);
    // The limit on green rules out white, which would pass the check on red alone.
    EXPECT_LT(red.g, 120);
}

}  // namespace
}  // namespace ProgressWindowTesting
