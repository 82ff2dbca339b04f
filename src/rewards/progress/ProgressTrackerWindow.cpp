/*
 * Shows the player's achievements, quests and custom offers as three tabs, with a loading icon
 * over them. OnInit prepares the scene objects and waits for the modules before the tabs get their
 * click handlers. Each show, and each resume while shown, goes through OnStartShowing, which picks
 * a tab and hands it to OnTabPanelClick, the same path a click takes. That fills the tab's list
 * from the tracker or the offer wall, and the tracker's update events refill the lists later. The
 * loading flag is shared: the fills change it and Update turns it into the icon's alpha.
 */
#include "rewards/progress/ProgressTrackerWindow.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/app/IBoot.h"
#include "core/modules/IOfferWall.h"
#include "core/services/IWindowsManager.h"
#include "platform/base/Math.h"
#include "platform/engine/Time.h"
#include "rewards/offerwall/OfferView.h"
#include "rewards/progress/AchievementView.h"
#include "rewards/progress/QuestView.h"
#include "ui/stock/PopUpWindow.h"

namespace KlemborSDK {

using namespace OrvaneFramework;
using Platform::ObjectPtr;

namespace {

// Seconds of real time from one credits refresh before a show asks for the next.
constexpr float kRefreshInterval = 5.0f;
// How fast the loading icon fades, per second of real time.
constexpr float kFadeSpeed = 20;

}  // namespace

// Copies only the panels, buttons, icon and colours. The tracker, active tab, loading flag and
// subscriptions are left out, so a copy makes its own subscriptions in OnInit and OnStartShowing.
ProgressTrackerWindow::ProgressTrackerWindow(const ProgressTrackerWindow& other)
    : WindowWithArgs(other),
      achievementsPanel(other.achievementsPanel),
      questsPanel(other.questsPanel),
      offerWallPanel(other.offerWallPanel),
      externalOfferWallButton(other.externalOfferWallButton),
      loadingIcon(other.loadingIcon),
      selectedColor(other.selectedColor),
      unselectedColor(other.unselectedColor),
      closeReconnectButton(other.closeReconnectButton) {}

void ProgressTrackerWindow::OnInit() {
    if (loadingIcon) {
        loadingIcon->SetAlpha(1);
        loadingIcon->gameObject()->SetActive(true);
    }
    for (TabPanel* tab : {achievementsPanel.get(), questsPanel.get(), offerWallPanel.get()}) {
        if (tab) tab->gameObject()->SetActive(true);
    }
    IApp* app = App<>::Core();
    if (IBoot* boot = app ? app->Boot() : nullptr) {
        resumed_ = AppSubscription(*boot, boot->OnResumed(), std::function<void()>([this] { BootOnOnResumed(); }));
    }
    if (closeReconnectButton) closeReconnectButton->onClick().AddListener([this] { Hide(); });
    loading = true;
    // The modules may be ready only after this window is gone, so the callback goes through an
    // object pointer and checks it first.
    App<>::WaitForState(AppState::ModulesInitialized, [self = ObjectPtr<ProgressTrackerWindow>(this)] {
        if (self) self->OnModulesInitialized();
    });
}

void ProgressTrackerWindow::OnModulesInitialized() {
    IApp* app = App<>::Core();
    // Looked up before the tabs are set up, because the offer wall tab's Init is told whether a
    // custom wall exists.
    offerWall = app ? app->GetModule<ICustomOfferWall>() : nullptr;
    const auto onClick = [this](TabPanel* tab) { OnTabPanelClick(tab); };
    if (achievementsPanel) achievementsPanel->Init(onClick, true, selectedColor, unselectedColor);
    if (questsPanel) questsPanel->Init(onClick, true, selectedColor, unselectedColor);
    if (offerWallPanel) offerWallPanel->Init(onClick, offerWall != nullptr, selectedColor, unselectedColor);
}

void ProgressTrackerWindow::OnStartShowing(IProgressTracker* const& tracker) {
    const float now = Platform::Time::realtimeSinceStartup();
    // Shows and resumes can follow each other quickly, so refreshes are spaced: after one at 100
    // s, a show at 104 s asks for nothing and one at 106 s asks again.
    if (now - lastRefreshTime > kRefreshInterval && tracker) {
        lastRefreshTime = now;
        tracker->RefreshCredits();
    }
    // Runs only for the first tracker received, so repeated shows do not replace the
    // subscriptions.
    if (!progressTracker && tracker) {
        progressTracker = tracker;
        claimError_ = AppSubscription(*tracker, tracker->OnClaimError(),
                                      std::function<void(const std::exception_ptr&)>(
                                          [this](const std::exception_ptr& error) { OnClaimError(error); }));
        achievementUpdated_ = AppSubscription(
            *tracker, tracker->OnAchievementUpdated(),
            std::function<void(const AchievementData&)>([this](const AchievementData&) { UpdateAchievements(); }));
        questUpdated_ =
            AppSubscription(*tracker, tracker->OnQuestUpdated(),
                            std::function<void(const QuestData&)>([this](const QuestData&) { UpdateQuests(); }));
    }
    OnTabPanelClick(GetTabToShow());
}

// A claimable reward outranks the tab last open; the quest flag is read only when the tracker
// reports a reward. Otherwise the active tab stays, or achievements on the first show.
TabPanel* ProgressTrackerWindow::GetTabToShow() {
    bool quest = false;
    if (progressTracker && progressTracker->IsAnyRewardAvailable(quest)) {
        return quest ? questsPanel.get() : achievementsPanel.get();
    }
    return activeTabPanel ? activeTabPanel.get() : achievementsPanel.get();
}

void ProgressTrackerWindow::OnTabPanelClick(TabPanel* tabPanel) {
    if (!tabPanel) return;
    // Hiding comes before showing: the clicked tab may be the active one, and the reverse order
    // would leave it hidden.
    if (activeTabPanel) activeTabPanel->Hide();
    if (externalOfferWallButton) {
        IApp* app = App<>::Core();
        const bool outsideWall = app && app->GetModule<IOfferWall>();
        externalOfferWallButton->SetActive(tabPanel->showExternalOfferWallButton && outsideWall);
    }
    activeTabPanel = tabPanel;
    tabPanel->Show();
    if (tabPanel == achievementsPanel.get()) {
        UpdateAchievements();
    } else if (tabPanel == questsPanel.get()) {
        UpdateQuests();
    } else if (tabPanel == offerWallPanel.get()) {
        UpdateOfferWall();
    }
}

void ProgressTrackerWindow::UpdateAchievements() {
    if (!progressTracker) return;
    // The answer can arrive after the window is destroyed, hence the pointer check before any
    // member is touched.
    progressTracker->GetAchievements().Done(
        [self = ObjectPtr<ProgressTrackerWindow>(this)](const std::vector<AchievementItem>& achievements) {
            if (!self) return;
            if (ElementSet* list = self->achievementsPanel ? self->achievementsPanel->ElementSet() : nullptr) {
                list->SetUp<AchievementView>(achievements);
            }
            self->loading = false;
        });
}

void ProgressTrackerWindow::UpdateQuests() {
    if (!progressTracker) return;
    progressTracker->GetQuests().Done(
        [self = ObjectPtr<ProgressTrackerWindow>(this)](const std::vector<QuestItem>& quests) {
            if (!self) return;
            if (ElementSet* list = self->questsPanel ? self->questsPanel->ElementSet() : nullptr) {
                list->SetUp<QuestView>(quests);
            }
            // Cleared even when the panel has no list to fill, so the icon still fades out.
            self->loading = false;
        });
}

void ProgressTrackerWindow::UpdateOfferWall() {
    ElementSet* list = offerWallPanel ? offerWallPanel->ElementSet() : nullptr;
    // Checked before the loading flag is raised, since only the fetch below would lower it again.
    if (!offerWall || !list) return;
    loading = true;
    list->Clear();
    // A fetch that fails leaves the list the wall has, which is shown all the same.
    offerWall->FetchOffersData().Always([self = ObjectPtr<ProgressTrackerWindow>(this)] {
        if (!self || !self->offerWall) return;
        if (ElementSet* offers = self->offerWallPanel->ElementSet())
            offers->SetUp<OfferView>(self->offerWall->GetOffers());
        self->loading = false;
    });
}

void ProgressTrackerWindow::OnClaimError(const std::exception_ptr&) {
    IApp* app = App<>::Core();
    if (IWindowsManager* windows = app ? app->WindowsManager() : nullptr) {
        windows->Show<PopUpWindow, std::string>("generic_error");
    }
}

// A hidden window does nothing here, as its next show runs the same steps.
void ProgressTrackerWindow::BootOnOnResumed() {
    if (IsShown()) OnStartShowing(Arguments());
}

void ProgressTrackerWindow::Update() {
    if (!loadingIcon) return;
    const float target = loading ? 1.0f : 0.0f;
    // Each frame closes a share of the remaining gap: at 0.02 s per frame the share is 0.4, so
    // alpha goes 0, 0.4, 0.64 towards 1. The cap keeps frames longer than 0.05 s from
    // overshooting.
    const float step = std::min(Platform::Time::unscaledDeltaTime() * kFadeSpeed, 1.0f);
    loadingIcon->SetAlpha(loadingIcon->alpha() + (target - loadingIcon->alpha()) * step);
}

// The subscribed handlers hold a raw pointer to this window, so they are released before it goes
// away.
void ProgressTrackerWindow::OnDestroy() {
    resumed_.Reset();
    claimError_.Reset();
    achievementUpdated_.Reset();
    questUpdated_.Reset();
}

}  // namespace KlemborSDK
