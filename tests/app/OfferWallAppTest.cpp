// The offer wall as a player reaches it in the whole program: the game's reward button, the progress window's
// offers tab and the rows' buttons, over the embedded backend.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/data/OfferData.h"
#include "core/data/Wallet.h"
#include "core/modules/ICustomOfferWall.h"
#include "core/services/IWindowsManager.h"
#include "platform/base/Enum.h"
#include "platform/engine/GameObject.h"
#include "rewards/offerwall/OfferView.h"
#include "rewards/progress/ProgressTrackerWindow.h"
#include "rewards/sdk/Klembor.h"
#include "support/Screenshot.h"
#include "support/UiTest.h"
#include "support/WholeApp.h"

namespace WholeAppTesting {
namespace {

using namespace OrvaneFramework;
using KlemborSDK::OfferView;
using KlemborSDK::ProgressTrackerWindow;
using Strings = std::vector<std::string>;

// An offer done as soon as it is accepted, and one that takes a day.
constexpr const char* kCatalogue = R"({
    "offers": [
        {"title": "Quick Play", "id": "quick", "titleId": "Q", "hoursLimit": 1, "reward": 25, "iconUrl": "",
         "storeUrl": "https://example.com/games/quick", "desc": "Open it once", "completeAfterSeconds": 0},
        {"title": "Long Play", "id": "long", "titleId": "L", "hoursLimit": 0, "reward": 90, "iconUrl": "",
         "storeUrl": "", "desc": "Play for a day", "completeAfterSeconds": 86400}
    ],
    "actionReward": 0
})";

// Follows one offer from AVAILABLE through COMPLETED to REWARDED, then boots again to check that
// the payment was neither lost nor repeated. Each step builds on the one before, so clicks and
// waits are ASSERTs that end the test at the first failure.
TEST(OfferWallAppTest, TheRewardButtonShowsTheBackendsOffersAndAPlayedOfferPaysOnce) {
    // A player with a balance has the reward button.
    TestSupport::WholeApp app({.backendSettings = {{"startingCredits", 40}}});
    app.WriteTitleData("OfferWallConfig", kCatalogue);
    ASSERT_TRUE(app.Boot());
    app.Frames(10);
    ASSERT_TRUE(Platform::Testing::ClickOn(Platform::GameObject::Find("Klembor")));
    IWindowsManager& windows = *App<>::Core()->WindowsManager();
    // The manager makes its windows at its start, so the instance can be fetched before it is
    // shown. The wait also covers the show animation, so that the next click meets a window at
    // rest.
    auto* window = windows.GetWindow<ProgressTrackerWindow>();
    ASSERT_TRUE(app.RunUntil([&] { return window->IsShown() && !windows.IsShowingAnimation(); }));

    ASSERT_TRUE(Platform::Testing::ClickOn(window->offerWallPanel->openButton.get()));
    // Both lambdas read the panel anew on each call, so the waits below see the current rows and
    // not pointers kept from an earlier frame.
    const auto rows = [&] { return window->offerWallPanel->ElementSet()->GetActiveElements<OfferView>(); };
    const auto labels = [&] {
        Strings texts;
        for (OfferView* row : rows()) texts.push_back(row->titleText->text() + " " + row->statusText->text());
        return texts;
    };
    ASSERT_TRUE(app.RunUntil([&] { return rows().size() == 2; })) << rows().size();
    EXPECT_EQ(labels(), (Strings{"Quick Play AVAILABLE", "Long Play AVAILABLE"}));

    ASSERT_TRUE(Platform::Testing::ClickOn(rows()[0]->acceptButton.get()));
    // The offer's completeAfterSeconds is 0, so accepting it is enough to complete it; the wait
    // gives the row frames in which to show that.
    ASSERT_TRUE(app.RunUntil([&] { return labels()[0] == "Quick Play COMPLETED"; })) << labels()[0];
    // Comparing the whole list also proves that accepting opened the store page exactly once.
    EXPECT_EQ(app.headless().openedUrls(), Strings{"https://example.com/games/quick"});
    ASSERT_TRUE(Platform::Testing::ClickOn(rows()[0]->claimRewardButton.get()));
    ASSERT_TRUE(app.RunUntil([&] { return labels()[0] == "Quick Play REWARDED"; })) << labels()[0];
    EXPECT_TRUE(rows()[0]->completedState->activeSelf());
    EXPECT_FALSE(rows()[0]->claimRewardButton->gameObject()->activeSelf());
    // The starting 40 plus the offer's 25 make 65; actionReward is 0 and the day-long offer's 90
    // is still unearned. The next line expects the same balance on the client's side.
    EXPECT_EQ(app.BackendCredits(), 65);
    EXPECT_EQ(KlemborSDK::Klembor::Zindels().Value(), 65);
    app.Frames(30);
    std::filesystem::create_directories(std::filesystem::path(TOWER_TEST_BINARY_DIR) / "app");
    Platform::Testing::ScreenshotUi(std::string(TOWER_TEST_BINARY_DIR) + "/app/offers-claimed.png", 540, 960);

    // The next start lists it rewarded, paid once.
    app.Restart();
    ASSERT_TRUE(app.Boot());
    // Still 65: a second payment of the offer would give 90, a second grant of the starting
    // credits 105.
    EXPECT_EQ(app.BackendCredits(), 65);
    auto* wall = App<>::Core()->GetModule<ICustomOfferWall>();
    ASSERT_TRUE(wall);
    Strings statuses;
    for (const auto& entry : wall->GetOffers()) statuses.push_back(Platform::EnumName(wall->GetStatus(*entry)));
    EXPECT_EQ(statuses, (Strings{"Completed", "Available"}));
}

}  // namespace
}  // namespace WholeAppTesting
