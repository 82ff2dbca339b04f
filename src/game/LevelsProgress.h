#pragma once

// The start screen's strip of the group of levels that holds the next one (levelsNumber levels a group): a label of
// each level's number, its slot marked complete, current or locked, and a background behind each that shows how far
// the group is done. The tower game rebuilds it after every win.

#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace TowerGame {

class LevelsProgress : public Platform::Behaviour {
public:
    LevelsProgress() = default;
    LevelsProgress(const LevelsProgress&) = default;

    // At least levelsNumber backgrounds and min(levelsNumber + 1, 4) level slots.
    std::vector<Platform::ObjectPtr<Platform::Image>> backgrounds;
    std::vector<Platform::ObjectPtr<Platform::Image>> levels;
    std::vector<Platform::ObjectPtr<Platform::Text>> levelsText;
    Platform::ObjectPtr<Platform::Sprite> completeLevelIcon;
    Platform::ObjectPtr<Platform::Sprite> currentLevelIcon;
    Platform::ObjectPtr<Platform::Sprite> completeBackground;
    Platform::ObjectPtr<Platform::Sprite> lockedLevelIcon;
    Platform::ObjectPtr<Platform::Sprite> lockedBackground;
    int levelsNumber = 5;

    void UpdateFields();
    // Every slot and background locked.
    void ClearAllUI();

protected:
    void Awake() override { UpdateFields(); }
};

}  // namespace TowerGame
