/*
 * Subscribes to the tracker's two update events once the modules are up, and turns an update of a
 * completed item into an Args value for Show. OnStartShowing fills the texts from it and starts
 * ShowRoutine, which hides the window after stayDuration. The flag clickedView carries a tap from
 * OnViewClick over to OnHidden, so the progress window opens only after the toast has gone.
 */
#include "rewards/progress/NotificationWindow.h"

#include <functional>
#include <optional>

#include "core/app/App.h"
#include "core/services/ILocalizationManager.h"
#include "core/services/IWindowsManager.h"
#include "rewards/progress/ProgressTrackerWindow.h"

namespace KlemborSDK {

using namespace OrvaneFramework;
using Platform::ObjectPtr;

// The subscriptions, the tracker and clickedView are left at their defaults; a copy gets its own
// in OnInit.
NotificationWindow::NotificationWindow(const NotificationWindow& other)
    : WindowWithArgs(other),
      itemNameText(other.itemNameText),
      rewardText(other.rewardText),
      viewButton(other.viewButton),
      stayDuration(other.stayDuration),
      questTitle(other.questTitle),
      achievementTitle(other.achievementTitle) {}

void NotificationWindow::OnInit() {
    if (viewButton) viewButton->onClick().AddListener(this, &NotificationWindow::OnViewClick);
    // The wait may end after the window is destroyed, so the callback holds an ObjectPtr and tests
    // it first.
    App<>::WaitForState(AppState::ModulesInitialized, [self = ObjectPtr<NotificationWindow>(this)] {
        IApp* app = App<>::Core();
        if (!self || !app) return;
        IProgressTracker* tracker = app->GetModule<IProgressTracker>();
        if (!tracker) return;
        self->progressTracker = tracker;
        // The handlers keep a plain pointer, so the subscriptions must not outlive the window;
        // OnDestroy resets them.
        NotificationWindow* window = self.get();
        self->questUpdated_ = AppSubscription(
            *tracker, tracker->OnQuestUpdated(),
            std::function<void(const QuestData&)>([window](const QuestData& data) { window->OnQuestUpdated(data); }));
        self->achievementUpdated_ =
            AppSubscription(*tracker, tracker->OnAchievementUpdated(),
                            std::function<void(const AchievementData&)>(
                                [window](const AchievementData& data) { window->OnAchievementUpdated(data); }));
    });
}

std::string NotificationWindow::ItemName(const std::string& titleKey, std::int32_t target) const {
    IApp* app = App<>::Core();
    ILocalizationManager* local = app ? app->Local() : nullptr;
    // Without a localization manager the raw key is shown, with no target filled in.
    return local ? local->GetText(titleKey, target) : titleKey;
}

void NotificationWindow::OnQuestUpdated(const QuestData& data) {
    if (progressTracker->GetQuestStatus(data.id) != ProgressItemStatus::Completed) return;
    const std::optional<QuestConfig> config = progressTracker->GetQuestConfig(data.id);
    if (!config) return;
    Show(Args{true, config->reward, ItemName(config->titleKey, config->targetAmount)});
}

void NotificationWindow::OnAchievementUpdated(const AchievementData& data) {
    if (progressTracker->GetAchievementStatus(data.id) != ProgressItemStatus::Completed) return;
    const std::optional<AchievementConfig> config = progressTracker->GetAchievementConfig(data.id);
    // currentStep must index the configured steps: with three steps 0 to 2 pass, and 3 shows
    // nothing. The test for a negative value comes before the cast to an unsigned type.
    if (!config || data.currentStep < 0 || static_cast<std::size_t>(data.currentStep) >= config->steps.size()) return;
    const AchievementConfig::StepConfig& step = config->steps[static_cast<std::size_t>(data.currentStep)];
    Show(Args{false, step.reward, ItemName(config->titleKey, step.targetAmount)});
}

void NotificationWindow::OnStartShowing(const Args& args) {
    if (questTitle) questTitle->SetActive(args.isQuest);
    if (achievementTitle) achievementTitle->SetActive(!args.isQuest);
    if (itemNameText) itemNameText->SetText(args.name);
    if (rewardText) rewardText->SetText(std::to_string(args.reward));
    // Each show starts untapped, so an earlier tap cannot open the progress window.
    clickedView = false;
    StartCoroutine(ShowRoutine());
}

Platform::Routine NotificationWindow::ShowRoutine() {
    co_await Platform::WaitForSecondsRealtime{stayDuration};
    // A tap may already have hidden the window during the wait.
    if (IsShown()) Hide();
}

void NotificationWindow::OnViewClick() {
    clickedView = true;
    Hide();
}

void NotificationWindow::OnHidden() {
    // After a timed hide the flag is still false, and nothing more opens.
    if (!clickedView) return;
    clickedView = false;
    IApp* app = App<>::Core();
    IWindowsManager* windows = app ? app->WindowsManager() : nullptr;
    if (windows && progressTracker) windows->Show<ProgressTrackerWindow, IProgressTracker*>(progressTracker);
}

void NotificationWindow::OnDestroy() {
    questUpdated_.Reset();
    achievementUpdated_.Reset();
}

}  // namespace KlemborSDK
