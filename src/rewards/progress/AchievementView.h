#pragma once

// An achievement's row in the progress window (BaseProgressView.h). An achievement of several steps shows a star
// for each step, lit for the steps claimed (all of them once the last is claimed).

#include "core/data/AchievementData.h"
#include "rewards/progress/BaseProgressView.h"
#include "ui/widgets/StarBar.h"

namespace KlemborSDK {

class AchievementView : public BaseProgressView<OrvaneFramework::AchievementConfig, OrvaneFramework::AchievementData> {
public:
    Platform::ObjectPtr<OrvaneFramework::StarBar> starBar;

    AchievementView() = default;
    AchievementView(const AchievementView& other) : BaseProgressView(other), starBar(other.starBar) {}

protected:
    void OnClicked() override {}
    void OnSetUp(const Item& item) override;
};

}  // namespace KlemborSDK
