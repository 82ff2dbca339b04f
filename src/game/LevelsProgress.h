#pragma once

// The start screen's strip of the levels around the current one; the tower game rebuilds it after every win. The
// strip has no slots yet, so there is nothing to rebuild.

#include "platform/engine/Behaviour.h"

namespace TowerGame {

class LevelsProgress : public Platform::Behaviour {
public:
    LevelsProgress() = default;
    LevelsProgress(const LevelsProgress&) = default;

    void UpdateFields() {}
};

}  // namespace TowerGame
