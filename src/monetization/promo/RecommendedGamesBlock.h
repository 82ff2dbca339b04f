#pragma once

// Builds the recommended-games block: a card along the bottom of its parent (a UI rectangle of the game's canvas)
// with the advert's video on the left and its logo, title and description on the right. The card starts hidden;
// the block's service (on the card's root) starts in the next frame and shows it once the adverts are in.

#include "monetization/promo/RecommendedGamesService.h"
#include "platform/engine/ui/RectTransform.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

class RecommendedGamesBlock {
public:
    static constexpr float kWidth = 1000;
    static constexpr float kHeight = 330;
    // Above the parent's bottom edge.
    static constexpr float kBottomMargin = 48;

    static RecommendedGamesService* Create(Platform::RectTransform* parent, bool showBannerOnStart = true);
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
