#pragma once

// A quest's row in the progress window.
//
// Only the class exists so far: the row, its set-up and its OnQuestSetup event come with the progress windows.

#include "platform/engine/Behaviour.h"

namespace KlemborSDK {

class QuestView : public Platform::Behaviour {};

}  // namespace KlemborSDK
