#pragma once

// A look of the ball, an asset of the resources' folder Skins/ (assets/Resources/Skins/<name>.json with
// "$type": "Skin"), known by its asset name ("skin_0"). Two skins are the same skin when they are the same loaded
// asset. The shop lists them in path order.
//
// The tower game makes its ball from the skin's template and bounces it by the skin's curves, each over one bounce
// (time 0 to 1): the x scale it moves toward, the y scale, and the turn about the vertical axis in whole turns.
// The templates "Game/Balls/skin_<n>" and the icons "Game/SkinIcons/skin_<n>" (n below TowerTemplates::kSkinCount)
// are built from the look of the skin of that name.

#include <string>
#include <string_view>
#include <vector>

#include "core/app/Link.h"
#include "platform/base/AnimationCurve.h"
#include "platform/base/Math.h"
#include "platform/engine/Assets.h"
#include "platform/json/Json.h"

namespace TowerGame {

// How a ball looks: its colour, a pattern of a second colour, and how round its mesh is (few segments make a cut
// gem). Patterns: "Plain", "Band" (a band over the poles, which shows the ball's turn), "Halves", "Stripes"
// (across), "Poles" (caps), "Checker".
struct BallLook {
    Platform::Color bodyColor = {1, 0.97f, 0.92f, 1};
    Platform::Color patternColor = {1, 0.42f, 0.32f, 1};
    std::string pattern = "Band";
    int segments = 20;
    int rings = 12;

    // Whether the point of the unit sphere is of the pattern's colour.
    bool PatternAt(const Platform::Vector3& point) const;
};
BOOST_DESCRIBE_STRUCT(BallLook, (), (bodyColor, patternColor, pattern, segments, rings))

class Skin : public Platform::ScriptableObject {
public:
    static constexpr std::string_view Folder = "Skins";

    // The picture of the shop's card and of the bonus-skin offer.
    OrvaneFramework::SpriteLink Icon;
    int Price = 0;
    // The ball's object template.
    OrvaneFramework::PrefabLink Prefab;
    Platform::AnimationCurve BounceScaleXCurve = Platform::AnimationCurve::Constant(0, 1, 1);
    Platform::AnimationCurve BounceScaleYCurve = Platform::AnimationCurve::Constant(0, 1, 1);
    Platform::AnimationCurve RotationCurve = Platform::AnimationCurve::Constant(0, 1, 0);
    BallLook Look;

    // The skin asset of that name; null when there is none.
    static Skin* Load(std::string_view name);
    // Every skin asset, in path order.
    static std::vector<Skin*> GetAllSkins();
};
BOOST_DESCRIBE_STRUCT(Skin, (), (Icon, Price, Prefab, BounceScaleXCurve, BounceScaleYCurve, RotationCurve, Look))

}  // namespace TowerGame
