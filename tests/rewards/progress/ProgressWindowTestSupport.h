#pragma once

// The progress windows' bench: the offer walls' bench (rewards/offerwall/OfferWallTestSupport.h) with the windows
// manager and the game's window templates, the localization with the game's table, the network module, the
// scripted progress tracker and, unless a test says otherwise, the offer wall. Frames are 0.25 s of real time, so a
// show or hide animation ends within Settle().
//
//     Tracker().quests = {Quest("daily", 2, 5)};
//     StartWindows();
//     Open();                                   // the progress window with the tracker
//     EXPECT_EQ(QuestRow(0).title->text(), "...");

#include <functional>
#include <string>
#include <vector>

#include "core/services/IWindowsManager.h"
#include "rewards/offerwall/OfferView.h"
#include "rewards/offerwall/OfferWallTestSupport.h"
#include "rewards/progress/AchievementView.h"
#include "rewards/progress/NotificationWindow.h"
#include "rewards/progress/ProgressTrackerWindow.h"
#include "rewards/progress/QuestView.h"
#include "support/ScriptedProgressTracker.h"

namespace ProgressWindowTesting {

using namespace OfferWallTesting;
using KlemborSDK::AchievementView;
using KlemborSDK::NotificationWindow;
using KlemborSDK::OfferView;
using KlemborSDK::ProgressTrackerWindow;
using KlemborSDK::QuestView;
using KlemborSDK::TabPanel;
using Status = ProgressItemStatus;

// The texts of the items of these tests, by localization key: "<id>_title" and "<id>_desc" of the ids below.
// A quest of the target and reward, its state at the progress.
QuestItem Quest(const std::string& id, std::int32_t target, std::int32_t progress, std::int32_t reward = 20);
// An achievement of steps (start, target) each paying 10 per step, at the step with the progress.
AchievementItem Achievement(const std::string& id, std::vector<std::pair<std::int32_t, std::int32_t>> steps,
                            std::int32_t currentStep, std::int32_t progress);

class ProgressWindowTest : public OfferWallTest {
protected:
    void SetUp() override;

    // Starts the run with the windows; with the offer wall, its start's fetch answers the offers. `scene` makes the
    // test's scene objects before the application exists.
    void StartWindows(const std::vector<std::pair<Offer, State>>& offers = {}, std::function<void()> scene = {});
    // Shows the progress window with the tracker and lets it settle.
    void Open();
    void Settle() { Wait(1.5f); }
    // Frames until the run's real time reaches the seconds.
    void AdvanceTo(float seconds);

    IWindowsManager& windows();
    ProgressTrackerWindow& Window();
    NotificationWindow& Toast();
    TestSupport::ScriptedProgressTracker& Tracker();
    // The class names of the shown windows, top first.
    Strings Stack();
    // The rows that the tab's list shows.
    template <class Row>
    std::vector<Row*> Rows(TabPanel* tab) {
        return tab->ElementSet()->GetActiveElements<Row>();
    }
    std::vector<QuestView*> QuestRows() { return Rows<QuestView>(Window().questsPanel.get()); }
    std::vector<AchievementView*> AchievementRows() { return Rows<AchievementView>(Window().achievementsPanel.get()); }
    std::vector<OfferView*> OfferRows() { return Rows<OfferView>(Window().offerWallPanel.get()); }

    // Whether the offer wall is in the run.
    bool withWall = true;
    // What the tests read before the run starts.
    std::vector<AchievementItem> achievements;
    std::vector<QuestItem> quests;
};

}  // namespace ProgressWindowTesting
