#pragma once

// The camera's background: a quad over the whole screen drawn before the scene, in the colour of the level's
// scheme (GameManager::levelColorPair, its normal gradient) at the level's progress (the progress bar's value).
// The GameManager is the one on the scene object named "GameManager".

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace TowerGame {

class GameManager;

class CameraControl : public Platform::Behaviour {
public:
    CameraControl() = default;
    CameraControl(const CameraControl&) = default;

    Platform::ObjectPtr<GameManager> gm;

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace TowerGame
