/*
 * Implements the pointer, platform and visibility helpers, which keep no state of their own.
 */
#include "game/Utils.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/EventSystem.h"

namespace TowerGame {

bool Utils::IsPointerOverUIObject() {
    // The hit test is two-dimensional, so the pointer's z is dropped.
    const Platform::Vector3 pointer = Platform::Input::mousePosition();
    return !Platform::EventSystem::RaycastAll({pointer.x, pointer.y}).empty();
}

bool Utils::isAndroid() { return true; }

void Utils::ChangeActiveStatusObjects(std::span<const Platform::ObjectPtr<Platform::GameObject>> objects,
                                      bool isActive) {
    for (const auto& object : objects) {
        // Null entries are skipped, so lists may have gaps.
        if (object) object->SetActive(isActive);
    }
}

}  // namespace TowerGame
