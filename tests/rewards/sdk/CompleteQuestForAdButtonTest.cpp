/*
 * Tests the advert button on a quest row through the window that builds the row. The fixture boots
 * with one credit, gives the scripted tracker a single quest, opens the interface and takes the
 * button from the first active row. The tests then change what the tracker and the adverts answer,
 * press the button or redraw the quests, and check the row and the calls that were recorded.
 */
#include "KlemborTestSupport.h"

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/services/IWindowsManager.h"
#include "platform/engine/GameObject.h"
#include "rewards/progress/ProgressTrackerWindow.h"
#include "rewards/progress/QuestView.h"
#include "rewards/sdk/CompleteQuestForAdButton.h"

namespace KlemborTesting {
namespace {

using KlemborSDK::CompleteQuestForAdButton;
using KlemborSDK::Klembor;
using KlemborSDK::ProgressTrackerWindow;
using KlemborSDK::QuestView;
using Status = ProgressItemStatus;

// The advert button of the quest rows of the progress window, over the scripted tracker and adverts.
class CompleteQuestForAdButtonTest : public KlemborTest {
protected:
    void SetUp() override {
        KlemborTest::SetUp();
        Boot();
        // OpenInterface asks the gate, and a balance above zero opens it; the window and its row
        // depend on this credit.
        Wallet().credits.SetValue(1);
    }
    static QuestItem Quest(std::int32_t progress) {
        QuestItem item;
        item.config.id = "videos";
        item.config.titleKey = "videos";
        item.config.targetAmount = 5;
        item.data.id = "videos";
        item.data.progress = progress;
        item.claim = [] { return Promise<>::Resolved(); };
        return item;
    }
    // Opens the quests tab with the quest and answers its row's button.
    CompleteQuestForAdButton& ButtonOfTheRow() {
        Tracker().quests = {Quest(2)};
        Tracker().anyRewardAvailable = Tracker().rewardIsQuest = true;
        Klembor::OpenInterface();
        Frames(60);
        row = Window().questsPanel->ElementSet()->GetActiveElements<QuestView>().at(0);
        return *row->GetComponentInChildren<CompleteQuestForAdButton>(true);
    }
    ProgressTrackerWindow& Window() { return *App<>::Core()->WindowsManager()->GetWindow<ProgressTrackerWindow>(); }

    QuestView* row = nullptr;
};

TEST_F(CompleteQuestForAdButtonTest, TheButtonShowsWhileTheQuestIsActive) {
    Tracker().questStatus["videos"] = Status::Active;
    CompleteQuestForAdButton& button = ButtonOfTheRow();
    EXPECT_TRUE(button.watchAdButton->gameObject()->activeSelf());
    Tracker().questStatus["videos"] = Status::Completed;
    // Changing the scripted status raises no event, so the redraw is asked for directly.
    Window().UpdateQuests();
    EXPECT_FALSE(button.watchAdButton->gameObject()->activeSelf());
}

TEST_F(CompleteQuestForAdButtonTest, AWatchedAdvertAdvancesTheQuestAndDrawsTheRowAgain) {
    Tracker().questStatus["videos"] = Status::Active;
    CompleteQuestForAdButton& button = ButtonOfTheRow();
    // An advert that was not watched is still requested for its placement, but must leave the
    // tracker untouched.
    Ads().loadingWindowAnswer = false;
    button.OnWatchAdClick();
    EXPECT_EQ(Ads().loadingWindowCalls, Strings{"quests_window"});
    EXPECT_TRUE(Tracker().calls.empty());

    Ads().loadingWindowAnswer = true;
    // The state after the increment is scripted as 3 while the row was built with 2, so "3/5"
    // appears only if the click reads the tracker again.
    Tracker().questStates["videos"] = Quest(3).data;
    button.OnWatchAdClick();
    EXPECT_EQ(Tracker().calls.back(), "IncrementQuest videos 1");
    EXPECT_EQ(row->Value().data.progress, 3);
    EXPECT_EQ(row->progressText->text(), "3/5");
}

}  // namespace
}  // namespace KlemborTesting
