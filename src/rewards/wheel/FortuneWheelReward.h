#pragma once

// One sector of the fortune wheel: its amount in words and an icon, the icon chosen by the amount from the
// sector's map (the map's first entry for an amount it does not list). The winning sector's icon pulses once along
// its victory curve.

#include <cstdint>
#include <vector>

#include "platform/base/AnimationCurve.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "ui/lists/Element.h"

namespace KlemborSDK {

class FortuneWheelReward : public OrvaneFramework::ElementFor<int> {
public:
    struct ZindelIcon {
        std::int32_t amount = 0;
        Platform::ObjectPtr<Platform::Sprite> icon;
    };

    Platform::ObjectPtr<Platform::Image> rewardIcon;
    Platform::ObjectPtr<Platform::Text> rewardAmount;
    // The icon's scale for t from 0 to 1.
    Platform::AnimationCurve victoryCurve;
    std::vector<ZindelIcon> iconsMap;

    FortuneWheelReward() = default;
    FortuneWheelReward(const FortuneWheelReward& other) = default;

    // Starts the victory effect.
    void SetVictorious();

protected:
    void OnClicked() override {}
    void OnSetUp(const int& reward) override;

private:
    Platform::Routine VictoryRoutine();
};

}  // namespace KlemborSDK
