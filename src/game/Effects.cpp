/*
 * Updates the decorations frame by frame. Each component keeps its own counters and timers in its
 * fields, so they need no order among themselves, and the ones that end do so by destroying an
 * object.
 */
#include "game/Effects.h"

#include "platform/base/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/ParticleSystem.h"

namespace TowerGame {

using Platform::Vector3;

void SplashDestroyer::Update() {
    const float a = Vector3::SignedAngle({0, 0, -1}, transform()->position(), Vector3::up());
    // The first frame compares the angle with itself, so the product below cannot be negative.
    // Left in place, the large negative marker would count a crossing for any positive starting
    // angle.
    if (lastAngle == kNoAngle) lastAngle = a;
    // The sign tells the side, so a change counts at the front and at the back alike: 1 to -1 and
    // 179 to -179 both give a negative product.
    if (a * lastAngle < 0 && ++_180degreeCounter >= kCrossings) Destroy(gameObject());
    lastAngle = a;
}

void ParticleDestroy::Update() {
    if (particleSystem && particleSystem->isStopped()) Destroy(particleSystem->gameObject());
}

void SetColorOfMaterial::Start() {
    if (RandomOfColors.empty()) return;
    auto* renderer = GetComponent<Platform::MeshRenderer>();
    // The result is used as an index, so the upper bound has to be exclusive.
    const int pick = Platform::Random::Shared().Range(0, static_cast<int>(RandomOfColors.size()));
    if (renderer) renderer->material().color = RandomOfColors[static_cast<std::size_t>(pick)];
}

void Spin::Update() { transform()->Rotate({0, speed * Platform::Time::deltaTime(), 0}); }

void AnimationScript::Update() {
    if (!isAnimated) return;
    const float dt = Platform::Time::deltaTime();
    Platform::Transform& self = *transform();
    if (isRotating) self.Rotate(rotationAngle * (rotationSpeed * dt));
    if (isFloating) {
        floatTimer += dt;
        self.Translate({0, 0, floatSpeed});
        if (goingUp && floatTimer >= floatRate) {
            goingUp = false;
            floatTimer = 0;
            floatSpeed = -floatSpeed;
        } else if (!goingUp && floatTimer >= floatRate) {
            goingUp = true;
            floatTimer = 0;
        }
    }
    if (isScaling) {
        scaleTimer += dt;
        // Starts from the current scale, so the steps shrink near the target: scaleSpeed 2 with dt
        // 0.02 covers 4 percent of what is left.
        self.SetLocalScale(Vector3::Lerp(self.localScale(), scalingUp ? endScale : startScale, scaleSpeed * dt));
        if (scaleTimer >= scaleRate) {
            scalingUp = !scalingUp;
            scaleTimer = 0;
        }
    }
}

}  // namespace TowerGame
