#pragma once

// The progress window: the player's quests and achievements, opened with the tracker that holds them.
//
//     windows->Show<ProgressTrackerWindow, IProgressTracker*>(tracker);
//
// Only the class exists so far: its layout, tabs and rows come with the progress windows, and until a template is
// registered for it the windows manager has no instance to show.

#include "core/modules/IProgressTracker.h"
#include "ui/windows/WindowWithArgs.h"

namespace KlemborSDK {

class ProgressTrackerWindow : public OrvaneFramework::WindowWithArgs<OrvaneFramework::IProgressTracker*> {};

}  // namespace KlemborSDK
