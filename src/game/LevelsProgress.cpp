/*
 * Redraws the level strip from the stored number of passed levels. UpdateFields first locks every
 * slot and background, then paints completed ones and the current one over that, so nothing
 * remains from the previous drawing. Show skips an index outside the list or an unset image, so a
 * scene may wire fewer images than the loops ask for.
 */
#include "game/LevelsProgress.h"

#include <algorithm>
#include <cstddef>

#include "game/SaveController.h"
#include "platform/base/Format.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace TowerGame {

namespace {

void Show(std::vector<Platform::ObjectPtr<Platform::Image>>& images, int index,
          const Platform::ObjectPtr<Platform::Sprite>& sprite) {
    if (index < 0 || static_cast<std::size_t>(index) >= images.size() || !images[static_cast<std::size_t>(index)])
        return;
    images[static_cast<std::size_t>(index)]->SetSprite(sprite.get());
}

}  // namespace

void LevelsProgress::ClearAllUI() {
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) Show(levels, i, lockedLevelIcon);
    for (int i = 0; i < static_cast<int>(backgrounds.size()); ++i) Show(backgrounds, i, lockedBackground);
}

void LevelsProgress::UpdateFields() {
    ClearAllUI();
    if (levelsNumber < 1) return;
    const int passed = SaveController::GetPassedLevels();
    // The remainder keeps the sign of passed - 1: -1 before the first win, so the first group starts at 0.
    const int r = (passed - 1) % levelsNumber;
    // With 7 levels passed and groups of 5, r is 1 and base is 5: labels run from 5, slots 0 and 1
    // are complete and slot 2 is current.
    const int base = passed - 1 - r;
    for (int i = 0; i < static_cast<int>(levelsText.size()); ++i) {
        if (levelsText[static_cast<std::size_t>(i)])
            levelsText[static_cast<std::size_t>(i)]->SetText(Platform::Format("{0}", base + i));
    }
    const int count = r + 1;
    for (int i = 0; i < std::min(count, 4); ++i) Show(levels, i, completeLevelIcon);
    for (int i = 0; i < count; ++i) Show(backgrounds, i, completeBackground);
    if (r <= 2) Show(levels, count, currentLevelIcon);
}

}  // namespace TowerGame
