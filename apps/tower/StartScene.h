#pragma once

// The program's first scene until the game brings its own: one object whose start boots the reward layer through
// Klembor::Init. A boot that fails hands its error on and quits the program.

#include <exception>
#include <functional>
#include <string_view>

namespace TowerApp {

inline constexpr std::string_view StartSceneName = "StartScene";

// Registers the scene; `bootFailed` runs when the boot fails, before the quit.
void RegisterStartScene(std::function<void(const std::exception_ptr& error)> bootFailed);

}  // namespace TowerApp
