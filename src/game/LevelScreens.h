#pragma once

// The game scene's screens around the play, built into the scene being made (GameScene::Build calls them): the start
// screen's controls and level strip, the end screens, and the panels over everything (the multiplier panel, the
// privacy panel, the bonus-skin offer). Each wires its objects into the scene components that drive them.

#include "platform/engine/ui/RectTransform.h"

namespace TowerGame {

class BonusSkinPanel;
class GameManager;
class LevelUIController;
class LevelsProgress;
class StartLevelController;

namespace LevelScreens {

// Under the start screen `start`: the settings button and panel, the level strip under the level bar, the shop and
// multiplier buttons beside "Hold to smash", and the place of the fortune wheel's button ("FortuneWheelSlot", under
// the settings button).
LevelsProgress* MakeStartControls(Platform::RectTransform* start, StartLevelController& flow, LevelUIController& ui);

// The win screen (its count-ups and the doubled reward), the lose screen and the second chance, under one root.
void MakeEndScreens(Platform::RectTransform* canvas, GameManager& manager, StartLevelController& flow,
                    LevelUIController& ui);

// The multiplier panel and the privacy panel, hidden.
void MakePanels(Platform::RectTransform* canvas, StartLevelController& flow, LevelUIController& ui);

BonusSkinPanel* MakeBonusSkinPanel(Platform::RectTransform* canvas);

}  // namespace LevelScreens

}  // namespace TowerGame
