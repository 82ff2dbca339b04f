#pragma once

// A press-and-bounce of an object's scale with an optional click sound: Click() shrinks the object towards
// scaleDownPercent of its resting scale over animationDuration seconds of real time, Release() grows it back from
// the pressed scale to exactly the resting scale. The routines run on the application's routine manager, so the
// press needs the application: before it is up a Click does nothing. A routine started while another runs does not
// stop it: both write the scale, and the last bounce still ends on the resting scale. A routine whose object is
// gone stops.
//
// The click sound goes to the sound module (ISoundManager::PlayOnce, as an effect at full volume); without one the
// application's lookup writes its error line on each press and the press goes on silently.

#include "core/app/Link.h"
#include "core/modules/ISoundManager.h"
#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

namespace OrvaneFramework {

class BounceAnimation : public Platform::Behaviour {
public:
    BounceAnimation() = default;
    BounceAnimation(const BounceAnimation& other);

    // Seconds of real time of each motion.
    float animationDuration = 0.15f;
    // The pressed scale as a factor of the resting scale.
    float scaleDownPercent = 0.9f;
    AudioClipLink clickSound;

    void Click();
    // Only after a Click.
    void Release();

protected:
    void Awake() override;

private:
    Platform::Coroutine currentAnimation;
    bool clicked = false;
    Platform::Vector3 startScale = Platform::Vector3::one();
    ISoundManager* soundManager = nullptr;
};

}  // namespace OrvaneFramework
