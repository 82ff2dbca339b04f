#pragma once

// The fortune wheel's window.
//
//     windows->Show<FortuneWheelWindow>();
//
// Only the class exists so far: the wheel, its spin and its layout come with the fortune wheel, and until a template
// is registered for it the windows manager has no instance to show.

#include "ui/windows/Window.h"

namespace KlemborSDK {

class FortuneWheelWindow : public OrvaneFramework::Window {};

}  // namespace KlemborSDK
