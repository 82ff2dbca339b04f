#pragma once

// The offer of a free skin for a rewarded advert, which the tower game makes when it loads every so many levels.
// There are no skins to offer yet, so the offer shows nothing.

#include "platform/engine/Behaviour.h"

namespace TowerGame {

class BonusSkinPanel : public Platform::Behaviour {
public:
    BonusSkinPanel() = default;
    BonusSkinPanel(const BonusSkinPanel&) = default;

    void Show() {}
};

}  // namespace TowerGame
