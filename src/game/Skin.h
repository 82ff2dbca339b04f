#pragma once

// A look of the ball, an asset of the resources' folder Skins/ (assets/Resources/Skins/<name>.json with
// "$type": "Skin"), known by its asset name ("skin_0"). Two skins are the same skin when they are the same loaded
// asset.

#include <string_view>

#include "platform/engine/Assets.h"
#include "platform/json/Json.h"

namespace TowerGame {

class Skin : public Platform::ScriptableObject {
public:
    static constexpr std::string_view Folder = "Skins";

    // The skin asset of that name; null when there is none.
    static Skin* Load(std::string_view name);
};
BOOST_DESCRIBE_STRUCT(Skin, (), ())

}  // namespace TowerGame
