#pragma once

// The small components that scene objects and templates carry for their look: a paint splash that goes once its
// ring has carried it round, effects that remove themselves, a random colour, a spin and a rotate-float-scale
// animation. None of them touches the game's state.

#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace Platform {
class ParticleSystem;
}

namespace TowerGame {

// On a paint splash stuck to a turning ring: counts the times the splash crosses from one side of the tower to the
// other, seen from the ball's side (-z), and destroys it on the third, about one and a half turns after it was made.
class SplashDestroyer : public Platform::Behaviour {
public:
    static constexpr float kNoAngle = -99999;
    static constexpr int kCrossings = 3;

    SplashDestroyer() = default;
    SplashDestroyer(const SplashDestroyer&) = default;

    int _180degreeCounter = 0;
    float lastAngle = kNoAngle;

protected:
    void Update() override;
};

// Destroys its object once its particle system has stopped.
class ParticleDestroy : public Platform::Behaviour {
public:
    ParticleDestroy() = default;
    ParticleDestroy(const ParticleDestroy&) = default;

    Platform::ObjectPtr<Platform::ParticleSystem> particleSystem;

protected:
    void Update() override;
};

// Gives its mesh renderer's material one of the colours, drawn from the engine's generator at start.
class SetColorOfMaterial : public Platform::Behaviour {
public:
    SetColorOfMaterial() = default;
    SetColorOfMaterial(const SetColorOfMaterial&) = default;

    std::vector<Platform::Color> RandomOfColors;

protected:
    void Start() override;
};

// Turns its object about its own vertical axis, `speed` degrees per second.
class Spin : public Platform::Behaviour {
public:
    Spin() = default;
    Spin(const Spin&) = default;

    float speed = 20;

protected:
    void Update() override;
};

// A simple looping animation of its object, while isAnimated:
// - rotating: rotationAngle * rotationSpeed degrees per second about its own axes;
// - floating: floatSpeed along its own z every frame, the direction turning only when an up phase of floatRate
//   seconds ends, so that it goes forward one phase, back two, forward two, and so on;
// - scaling: each frame a scaleSpeed * dt fraction of the way toward endScale (or startScale), turning every
//   scaleRate seconds.
class AnimationScript : public Platform::Behaviour {
public:
    AnimationScript() = default;
    AnimationScript(const AnimationScript&) = default;

    bool isAnimated = false;
    bool isRotating = false;
    bool isFloating = false;
    bool isScaling = false;

    Platform::Vector3 rotationAngle;
    float rotationSpeed = 0;

    float floatSpeed = 0;
    bool goingUp = true;
    float floatRate = 0;
    float floatTimer = 0;

    Platform::Vector3 startScale;
    Platform::Vector3 endScale;
    bool scalingUp = true;
    float scaleSpeed = 0;
    float scaleRate = 0;
    float scaleTimer = 0;

protected:
    void Update() override;
};

}  // namespace TowerGame
