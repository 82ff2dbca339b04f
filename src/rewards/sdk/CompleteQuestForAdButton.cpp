/*
 * Ties a button to the row found among its parents. Start subscribes to the row's setup event and
 * then applies the row's present data itself, so a binding made before Start still counts. A tap
 * runs the chain advert, tracker increment, row redraw. Each stage checks again that the button,
 * the row and the tracker are there, because either answer can come after they are gone.
 */
#include "rewards/sdk/CompleteQuestForAdButton.h"

#include <optional>

#include "core/app/App.h"
#include "core/modules/IProgressTracker.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "rewards/sdk/Klembor.h"

namespace KlemborSDK {

using namespace OrvaneFramework;
using Platform::ObjectPtr;

namespace {

IProgressTracker* Tracker() {
    IApp* app = App<>::Core();
    return app ? app->GetModule<IProgressTracker>() : nullptr;
}

}  // namespace

void CompleteQuestForAdButton::Start() {
    questView = GetComponentInParent<QuestView>();
    if (!questView) {
        Platform::Debug::LogError("Place this button inside quest view!");
        return;
    }
    questSetup_ = questView->OnQuestSetup.Add(this, &CompleteQuestForAdButton::QuestViewOnOnQuestSetup);
    QuestViewOnOnQuestSetup(questView->Value().data);
    if (watchAdButton) watchAdButton->onClick().AddListener(this, &CompleteQuestForAdButton::OnWatchAdClick);
}

void CompleteQuestForAdButton::OnDestroy() {
    if (questView) questView->OnQuestSetup.Remove(questSetup_);
}

void CompleteQuestForAdButton::QuestViewOnOnQuestSetup(const QuestData& data) {
    IProgressTracker* tracker = Tracker();
    // A missing tracker or an empty id counts as not active, so an unbound row shows no button.
    const bool active = tracker && !data.id.empty() && tracker->GetQuestStatus(data.id) == ProgressItemStatus::Active;
    Platform::GameObject* shown = watchAdButton ? watchAdButton->gameObject() : gameObject();
    shown->SetActive(active);
}

void CompleteQuestForAdButton::OnWatchAdClick() {
    if (isWatchingAd || !questView) return;
    isWatchingAd = true;
    Klembor::ShowRewardedAd("quests_window", true)
        .Done([self = ObjectPtr<CompleteQuestForAdButton>(this)](bool watched) {
            if (!self) return;
            // Cleared before the outcome is looked at, so an advert that was not watched allows
            // another tap too.
            self->isWatchingAd = false;
            IProgressTracker* tracker = Tracker();
            if (!watched || !self->questView || !tracker) return;
            // A copy, so that config and claim are still at hand for the redraw when the increment
            // answers.
            const QuestItem item = self->questView->Value();
            tracker->IncrementQuest(item.data.id, 1).Done([self, item] {
                IProgressTracker* current = Tracker();
                if (!self || !self->questView || !current) return;
                if (std::optional<QuestData> fresh = current->FindQuestData(item.config.id)) {
                    self->questView->SetUp(QuestItem{item.config, *fresh, item.claim});
                }
            });
        });
}

}  // namespace KlemborSDK
