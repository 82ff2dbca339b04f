/*
 * Draws the base row first, then sets the star bar from a pair of lit and total stars.
 */
#include "rewards/progress/AchievementView.h"

#include <utility>

namespace KlemborSDK {

using namespace OrvaneFramework;

void AchievementView::OnSetUp(const Item& item) {
    BaseProgressView::OnSetUp(item);
    if (!starBar) return;
    const int steps = static_cast<int>(item.config.steps.size());
    starBar->gameObject()->SetActive(steps > 1);
    // With 3 steps, a currentStep of 1 gives (1, 3); a rewarded item gives (3, 3).
    starBar->SetUp(Status() == ProgressItemStatus::Rewarded ? std::pair(steps, steps)
                                                            : std::pair(item.data.currentStep, steps));
}

}  // namespace KlemborSDK
