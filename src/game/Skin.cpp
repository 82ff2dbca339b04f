#include "game/Skin.h"

#include <string>

#include "platform/engine/Resources.h"

TOWER_ASSET_CLASS(TowerGame::Skin)

namespace TowerGame {

Skin* Skin::Load(std::string_view name) {
    if (name.empty()) return nullptr;
    return Platform::Resources::Load<Skin>(std::string(Folder) + "/" + std::string(name));
}

}  // namespace TowerGame
