#pragma once

// The game's pictures that are drawn in code: the start screen's button icons, the level strip's marks, the
// multiplier tiers and the shop's marks. Each is made once per engine and shared. Icons in one colour are white, for
// the image's colour to tint; the marks whose sprite alone tells a state (a done level from a locked one, a lit tier
// from a dark one) carry their own colours. The tier tiles are sliced: their corners keep their radius at any size.

#include "platform/engine/Assets.h"

namespace TowerGame::GameIcons {

enum class Icon {
    SettingsOpen,  // a gear
    SettingsClose,  // a cross
    SoundOn,
    SoundOff,
    VibrationOn,
    VibrationOff,
    Shop,  // a bag
    Play,  // the advert's triangle
    Back,  // an arrow to the left
    Check,
    Lock,
    Crystal,
    Document,
    Rays,  // a burst of translucent rays
    // Coloured.
    LevelComplete,
    LevelCurrent,
    LevelLocked,
    StripComplete,
    StripLocked,
    TierOn,
    TierOff,
    BonusOn,
    BonusOff,
};

Platform::Sprite* Get(Icon icon);

}  // namespace TowerGame::GameIcons
