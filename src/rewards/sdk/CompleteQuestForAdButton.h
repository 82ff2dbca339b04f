#pragma once

// A button inside a quest's row that advances the quest by one after a rewarded advert ("quests_window"). It shows
// while the row's quest is active, as the tracker answers after every binding of the row; a tap while an advert of
// its own runs is ignored, and a quest advanced by a watched advert is drawn again from the tracker's fresh state.
// It belongs inside a QuestView: anywhere else it writes the error "Place this button inside quest view!" when it
// first runs and stays inert.

#include "core/data/QuestData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Button.h"
#include "rewards/progress/QuestView.h"

namespace KlemborSDK {

class CompleteQuestForAdButton : public Platform::Behaviour {
public:
    Platform::ObjectPtr<Platform::Button> watchAdButton;

    CompleteQuestForAdButton() = default;
    // Copies the editor data; the copy has no row yet.
    CompleteQuestForAdButton(const CompleteQuestForAdButton& other)
        : Behaviour(other), watchAdButton(other.watchAdButton) {}

    void OnWatchAdClick();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void QuestViewOnOnQuestSetup(const OrvaneFramework::QuestData& data);

    // The row it sits in; found when it first runs.
    Platform::ObjectPtr<QuestView> questView;
    bool isWatchingAd = false;
    Platform::EventToken questSetup_;
};

}  // namespace KlemborSDK
