/*
 * Loads skin assets by name or all together, and decides which of a ball's two colours a point
 * takes.
 */
#include "game/Skin.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/engine/Resources.h"

TOWER_ASSET_CLASS(TowerGame::Skin)

namespace TowerGame {

bool BallLook::PatternAt(const Platform::Vector3& point) const {
    if (pattern == "Band") return std::fabs(point.x) < 0.3f;
    if (pattern == "Halves") return point.x > 0;
    // Height -1 to 1 becomes 0 to 7, and the odd bands are coloured: y = 0 gives 3.5, band 3,
    // coloured.
    if (pattern == "Stripes") return static_cast<int>(std::floor((point.y + 1) * 3.5f)) % 2 == 1;
    if (pattern == "Poles") return std::fabs(point.y) > 0.55f;
    if (pattern == "Checker") {
        const float around = std::atan2(point.z, point.x) / (std::numbers::pi_v<float> / 4);
        const int cell = static_cast<int>(std::floor(around)) + static_cast<int>(std::floor((point.y + 1) * 2));
        // The angle's cell can be negative, and -3 % 2 is -1 in C++; adding 2 before the second
        // remainder makes it 1.
        return (cell % 2 + 2) % 2 == 1;
    }
    return false;
}

Skin* Skin::Load(std::string_view name) {
    if (name.empty()) return nullptr;
    return Platform::Resources::Load<Skin>(std::string(Folder) + "/" + std::string(name));
}

std::vector<Skin*> Skin::GetAllSkins() { return Platform::Resources::LoadAll<Skin>(Folder); }

}  // namespace TowerGame
