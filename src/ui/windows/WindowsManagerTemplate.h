#pragma once

// The windows manager's object, as its module link's template (the manifest's windowsManager slot names
// "Modules/WindowsManager"):
//
//     WindowsManager             the module, with its settings
//       Window                   root canvas of the windows (sorting order 1), scaled from 1080 x 1920
//         SafeArea               the window area, fitted to the screen's safe area
//           TopBar               the top bar: its own canvas, anchored to the top edge
//       HUD                      root canvas of the HUD windows (sorting order 0), scaled from 1080 x 1920
//
// Another template (a test's, a game's) builds the same tree with BuildWindowsManager and changes what it needs.

#include <string_view>

#include "platform/engine/GameObject.h"
#include "ui/windows/WindowsManager.h"

namespace OrvaneFramework {

inline constexpr std::string_view WindowsManagerTemplatePath = "Modules/WindowsManager";

// The height of the top bar on the reference canvas.
inline constexpr float TopBarHeight = 160;

// Builds the tree above under `root` and answers its manager.
WindowsManager& BuildWindowsManager(Platform::GameObject& root);

}  // namespace OrvaneFramework
