#pragma once

// A look of the ball, an asset of the resources' folder Skins/ (assets/Resources/Skins/<name>.json with
// "$type": "Skin"), known by its asset name ("skin_0"). Two skins are the same skin when they are the same loaded
// asset.
//
// The tower game makes its ball from the skin's template and bounces it by the skin's curves, each over one bounce
// (time 0 to 1): the x scale it moves toward, the y scale, and the turn about the vertical axis in whole turns.

#include <string_view>

#include "core/app/Link.h"
#include "platform/base/AnimationCurve.h"
#include "platform/engine/Assets.h"
#include "platform/json/Json.h"

namespace TowerGame {

class Skin : public Platform::ScriptableObject {
public:
    static constexpr std::string_view Folder = "Skins";

    // The ball's object template.
    OrvaneFramework::PrefabLink Prefab;
    Platform::AnimationCurve BounceScaleXCurve = Platform::AnimationCurve::Constant(0, 1, 1);
    Platform::AnimationCurve BounceScaleYCurve = Platform::AnimationCurve::Constant(0, 1, 1);
    Platform::AnimationCurve RotationCurve = Platform::AnimationCurve::Constant(0, 1, 0);

    // The skin asset of that name; null when there is none.
    static Skin* Load(std::string_view name);
};
BOOST_DESCRIBE_STRUCT(Skin, (), (Prefab, BounceScaleXCurve, BounceScaleYCurve, RotationCurve))

}  // namespace TowerGame
