/*
 * Looks the window up at each click and does nothing when none is found.
 */
#include "ui/widgets/WindowCover.h"

#include "core/services/IWindow.h"
#include "platform/engine/GameObject.h"

namespace OrvaneFramework {

void WindowCover::OnPointerClick(Platform::PointerEventData&) {
    if (auto* window = GetComponentInParent<IWindow>()) window->Hide();
}

}  // namespace OrvaneFramework
