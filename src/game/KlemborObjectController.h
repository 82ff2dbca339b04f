#pragma once

// Keeps the scene object that carries it hidden until the reward layer is up, and then shows it only while this
// build is live and the partner gate is open (Klembor::IsLive, Klembor::IsPembleInstalled). It decides once: later
// changes of the live flag or the gate leave the object as it is, and a boot of the reward layer that fails leaves it
// hidden.

#include "platform/base/Event.h"
#include "platform/engine/Behaviour.h"

namespace TowerGame {

class KlemborObjectController : public Platform::Behaviour {
public:
    KlemborObjectController() = default;
    // A copy decides for itself.
    KlemborObjectController(const KlemborObjectController& other) : Behaviour(other) {}

    // Whether it has hooked itself to the reward layer.
    bool hooked = false;

    // The first call hides the object and decides at once, or once the reward layer is up.
    void Hook();
    // Nothing once the component or its object is gone.
    void UpdateObjectState();

protected:
    void Awake() override { Hook(); }
    void OnEnable() override { Hook(); }
    void OnDestroy() override;

private:
    Platform::EventToken initialized_;
};

}  // namespace TowerGame
