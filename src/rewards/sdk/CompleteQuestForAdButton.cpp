#include "rewards/sdk/CompleteQuestForAdButton.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

namespace KlemborSDK {

void CompleteQuestForAdButton::Start() {
    questView = GetComponentInParent<QuestView>();
    if (!questView) Platform::Debug::LogError("Place this button inside quest view!");
}

}  // namespace KlemborSDK
