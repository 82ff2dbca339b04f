/*
 * Shows or hides its own object according to the tracker's answer about claimable rewards. Awake
 * hides the object and waits for the modules; OnModulesInitialized then subscribes to both update
 * events and checks once at once, so rewards left from before are seen without an update.
 * OnDestroy drops the subscriptions, whose handlers hold a plain this.
 */
#include "rewards/progress/ProgressNotificator.h"

#include <functional>

#include "core/app/App.h"
#include "platform/engine/GameObject.h"

namespace KlemborSDK {

using namespace OrvaneFramework;

void ProgressNotificator::Awake() {
    gameObject()->SetActive(false);
    App<>::WaitForState(AppState::ModulesInitialized, [self = Platform::ObjectPtr<ProgressNotificator>(this)] {
        if (self) self->OnModulesInitialized();
    });
}

void ProgressNotificator::OnModulesInitialized() {
    IApp* app = App<>::Core();
    progressTracker = app ? app->GetModule<IProgressTracker>() : nullptr;
    if (!progressTracker) return;
    achievementUpdated_ = AppSubscription(
        *progressTracker, progressTracker->OnAchievementUpdated(),
        std::function<void(const AchievementData&)>([this](const AchievementData&) { CheckAvaialbility(); }));
    questUpdated_ =
        AppSubscription(*progressTracker, progressTracker->OnQuestUpdated(),
                        std::function<void(const QuestData&)>([this](const QuestData&) { CheckAvaialbility(); }));
    CheckAvaialbility();
}

void ProgressNotificator::CheckAvaialbility() {
    // Receives whether the reward is a quest's; the badge needs only the returned answer.
    bool quest = false;
    gameObject()->SetActive(progressTracker && progressTracker->IsAnyRewardAvailable(quest));
}

void ProgressNotificator::OnDestroy() {
    achievementUpdated_.Reset();
    questUpdated_.Reset();
}

}  // namespace KlemborSDK
