#pragma once

// The progress window: the player's achievements, quests and the reward layer's own offers, one tab each, opened
// with the tracker that holds the quests and achievements:
//
//     windows->Show<ProgressTrackerWindow, IProgressTracker*>(tracker);
//
// Each show asks the tracker to refresh the credits (at most once per 5 seconds of real time, none in the first 5
// seconds of the run) and opens the quests tab when a quest has a reward to claim, the achievements tab when only an
// achievement has one, else the tab open last (the achievements tab the first time). From the first show on, every
// change the tracker reports rebuilds that tab's rows, shown or not, and a failed claim shows the "generic_error"
// message. The offers tab fetches the offer list each time it opens, and shows what the wall has, also when the fetch
// fails; without an offer wall its button stays hidden. A loading icon fades in while a list is being fetched.
// When the application resumes while the window is shown, the show runs again.

#include <exception>

#include "core/app/AppSubscription.h"
#include "core/modules/ICustomOfferWall.h"
#include "core/modules/IProgressTracker.h"
#include "platform/base/Math.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "rewards/progress/TabPanel.h"
#include "ui/windows/WindowWithArgs.h"

namespace KlemborSDK {

class ProgressTrackerWindow : public OrvaneFramework::WindowWithArgs<OrvaneFramework::IProgressTracker*> {
public:
    Platform::ObjectPtr<TabPanel> achievementsPanel;
    Platform::ObjectPtr<TabPanel> questsPanel;
    Platform::ObjectPtr<TabPanel> offerWallPanel;
    // The button of an outside offer wall, shown with the tabs that allow it while such a wall exists.
    Platform::ObjectPtr<Platform::GameObject> externalOfferWallButton;
    Platform::ObjectPtr<Platform::CanvasGroup> loadingIcon;
    Platform::Color selectedColor{1, 1, 1, 1};
    Platform::Color unselectedColor{0.5f, 0.5f, 0.5f, 1};
    Platform::ObjectPtr<Platform::Button> closeReconnectButton;

    ProgressTrackerWindow() = default;
    // Copies the editor data; the copy has no tracker, no tab open and no subscriptions.
    ProgressTrackerWindow(const ProgressTrackerWindow& other);

    void OnTabPanelClick(TabPanel* tabPanel);
    TabPanel* GetTabToShow();
    void UpdateAchievements();
    void UpdateQuests();
    void UpdateOfferWall();
    void OnClaimError(const std::exception_ptr& error);
    void BootOnOnResumed();

    bool Loading() const { return loading; }
    TabPanel* ActiveTabPanel() const { return activeTabPanel.get(); }

protected:
    void OnInit() override;
    void OnStartShowing(OrvaneFramework::IProgressTracker* const& tracker) override;
    // Fades the loading icon.
    void Update() override;
    void OnDestroy() override;

private:
    void OnModulesInitialized();

    OrvaneFramework::IProgressTracker* progressTracker = nullptr;
    OrvaneFramework::ICustomOfferWall* offerWall = nullptr;
    // Real time since the start of the run of the last credits refresh.
    float lastRefreshTime = 0;
    bool loading = false;
    Platform::ObjectPtr<TabPanel> activeTabPanel;
    OrvaneFramework::AppSubscription resumed_;
    OrvaneFramework::AppSubscription claimError_;
    OrvaneFramework::AppSubscription achievementUpdated_;
    OrvaneFramework::AppSubscription questUpdated_;
};

}  // namespace KlemborSDK
