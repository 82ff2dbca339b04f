// The offer wall in the game's reward application against the embedded backend and the shipped catalogue.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/data/OfferData.h"
#include "core/data/Wallet.h"
#include "core/modules/ICustomOfferWall.h"
#include "core/services/IWindowsManager.h"
#include "platform/engine/PlayerPrefs.h"
#include "rewards/RewardAppTest.h"
#include "rewards/offerwall/OfferView.h"
#include "rewards/progress/ProgressTrackerWindow.h"
#include "rewards/sdk/KlemborApp.h"
#include "support/PromiseExpectations.h"
#include "support/Screenshot.h"

namespace OfferWallTesting {
namespace {

using namespace OrvaneFramework;
using KlemborSDK::KlemborApp;
using Strings = std::vector<std::string>;

// Plays the offer wall through the whole reward application. Promises are settled with Settled,
// and state is checked on both sides: in the application, and in the backend through Server.
class OfferWallRewardAppTest : public RewardTesting::RewardAppTest {
protected:
    ICustomOfferWall& wall() { return *KlemborApp::Main().CustomOfferWall(); }
    // The wall's entry of the offer; null when it lists none.
    std::shared_ptr<OfferData> Entry(const std::string& id) {
        for (const auto& entry : wall().GetOffers()) {
            if (entry->config.id == id) return entry;
        }
        return nullptr;
    }
    // The id must be listed, since Entry returns null otherwise and the result is dereferenced.
    OfferStatus Status(const std::string& id) { return wall().GetStatus(*Entry(id)); }
    int Credits() { return KlemborApp::Main().Wallet()->Credits().Value(); }
    // Seconds pass on both the game's and the backend's clock.
    void Pass(int seconds) {
        // The backend's clock counts in milliseconds, and the widening comes before the
        // multiplication. The game's clock moves by one frame of a second each, so timers on
        // either side see the same time pass.
        backendClock->Advance(std::int64_t{seconds} * 1000);
        headless().Frames(seconds, 1.0f);
    }
    template <class T>
    std::string Outcome(const IPromise<T>& promise) {
        // Once this returns true the promise has settled, so Catch below runs before the outcome
        // is returned.
        if (!Settled(promise)) return "pending";
        std::string outcome = "resolved";
        promise.Catch([&](const std::exception_ptr& error) { outcome = TestSupport::MessageOf(error); });
        return outcome;
    }
};

TEST_F(OfferWallRewardAppTest, AnOfferIsAcceptedCompletedAndClaimedAndCreditedOnce) {
    ASSERT_TRUE(Settled(Boot()));
    Strings ids;
    for (const auto& entry : wall().GetOffers()) ids.push_back(entry->config.id);
    ASSERT_EQ(ids, (Strings{"jelly_stack_play", "orbit_hopper_play", "candy_forge_play"}));
    EXPECT_EQ(Status("jelly_stack_play"), OfferStatus::Available);

    // A copy, because the fetch and the second boot further down replace the entries while the
    // offer is still needed.
    const Offer jelly = Entry("jelly_stack_play")->config;
    EXPECT_EQ(Outcome(wall().AcceptOffer(jelly)), "resolved");
    EXPECT_EQ(headless().openedUrls(), Strings{jelly.storeUrl});
    EXPECT_EQ(Status("jelly_stack_play"), OfferStatus::InProgress);
    // No clock has been advanced since the accept, so the full limit is left.
    EXPECT_EQ(wall().GetTimeLeft(*Entry("jelly_stack_play")).TotalHours(), 24);
    // The offer is accepted but not completed, so the claim is refused and the status can still
    // move on.
    EXPECT_EQ(Outcome(wall().ClaimOfferReward(jelly)), "Offer not completed");

    // The other title reports it played two minutes later; the wall sees it at its next fetch.
    Pass(120);
    EXPECT_EQ(Outcome(wall().FetchOffersData()), "resolved");
    EXPECT_EQ(Status("jelly_stack_play"), OfferStatus::RewardAvailable);
    EXPECT_EQ(Outcome(wall().ClaimOfferReward(jelly)), "resolved");
    EXPECT_EQ(Status("jelly_stack_play"), OfferStatus::Completed);
    EXPECT_EQ(Credits(), jelly.reward);
    // The game's balance and the backend's are compared with the reward separately, since each
    // keeps its own.
    EXPECT_EQ(Server("GetWallet").at("rubyCredits"), jelly.reward);

    // A second claim is rejected, and the balance must still be one reward, not two.
    EXPECT_EQ(Outcome(wall().ClaimOfferReward(jelly)), "Reward already claimed");
    EXPECT_EQ(Credits(), jelly.reward);

    // The next run lists it rewarded, and the offers tab of the progress window shows each offer's state.
    ASSERT_TRUE(Settled(Boot()));
    // The state was built anew by the second boot, so the claim must have been kept beyond the
    // first run.
    EXPECT_EQ(Status("jelly_stack_play"), OfferStatus::Completed);
    EXPECT_EQ(Credits(), jelly.reward);
    EXPECT_EQ(Server("GetWallet").at("rubyCredits"), jelly.reward);

    IWindowsManager* windows = KlemborApp::Main().WindowsManager();
    windows->Show<KlemborSDK::ProgressTrackerWindow, IProgressTracker*>(KlemborApp::Main().Progress());
    auto* window = windows->GetWindow<KlemborSDK::ProgressTrackerWindow>();
    ASSERT_TRUE(window);
    window->OnTabPanelClick(window->offerWallPanel.get());
    // The rows appear some frames after the click, so frames run until all three offers have one.
    ASSERT_TRUE(RunUntil([&] {
        return window->offerWallPanel->ElementSet()->GetActiveElements<KlemborSDK::OfferView>().size() == 3;
    }));
    // Another two seconds, in eight frames, pass before the labels are read and the picture is
    // taken.
    headless().Frames(8, 0.25f);
    Strings labels;
    for (auto* row : window->offerWallPanel->ElementSet()->GetActiveElements<KlemborSDK::OfferView>()) {
        labels.push_back(row->statusText->text());
    }
    // The labels follow the order of the list, so the claimed offer comes first.
    EXPECT_EQ(labels, (Strings{"REWARDED", "AVAILABLE", "AVAILABLE"}));
    const std::filesystem::path shots = std::filesystem::path(TOWER_TEST_BINARY_DIR) / "progress";
    // Creates the folder for the picture if needed; an existing one is no error.
    std::filesystem::create_directories(shots);
    Platform::Testing::ScreenshotUi((shots / "offers-local-backend.png").string(), 540, 960);
}

}  // namespace
}  // namespace OfferWallTesting
