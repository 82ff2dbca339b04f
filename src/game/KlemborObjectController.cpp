/*
 * Hides its object, then settles whether to show it a single time, either at once or from the
 * reward layer's initialize event.
 */
#include "game/KlemborObjectController.h"

#include "platform/engine/GameObject.h"
#include "rewards/sdk/Klembor.h"

namespace TowerGame {

using KlemborSDK::Klembor;

void KlemborObjectController::Hook() {
    // Awake and OnEnable both come here; without the flag, showing the object again could hide it
    // anew.
    if (hooked) return;
    hooked = true;
    gameObject()->SetActive(false);
    if (Klembor::Initialized()) {
        UpdateObjectState();
        return;
    }
    initialized_ = Klembor::OnInitialize().Add([self = Platform::ObjectPtr<KlemborObjectController>(this)] {
        if (self) self->UpdateObjectState();
    });
}

void KlemborObjectController::UpdateObjectState() {
    if (Klembor::IsLive().Value()) gameObject()->SetActive(Klembor::IsPembleInstalled());
}

void KlemborObjectController::OnDestroy() { Klembor::OnInitialize().Remove(initialized_); }

}  // namespace TowerGame
