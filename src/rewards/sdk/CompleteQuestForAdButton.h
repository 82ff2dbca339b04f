#pragma once

// A button inside a quest's row that advances the quest by one after a rewarded advert ("quests_window"). It
// belongs inside a QuestView: anywhere else it writes the error "Place this button inside quest view!" when it
// first runs and stays inert. Its work inside a row comes with the progress windows' rows.

#include "platform/engine/Behaviour.h"
#include "rewards/progress/QuestView.h"

namespace KlemborSDK {

class CompleteQuestForAdButton : public Platform::Behaviour {
protected:
    void Start() override;

private:
    // The row it sits in; found when it first runs.
    Platform::ObjectPtr<QuestView> questView;
};

}  // namespace KlemborSDK
