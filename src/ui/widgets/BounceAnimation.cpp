/*
 * Plays each press and release as a routine that writes the scale frame by frame. Awake has to
 * record the resting scale first, because both motions are computed from startScale and not from
 * the scale at that moment. Click sets clicked and Release clears it, so a second Release after
 * one press does nothing.
 */
#include "ui/widgets/BounceAnimation.h"

#include "core/app/App.h"
#include "core/services/ICoroutineManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace OrvaneFramework {

using Platform::ObjectPtr;
using Platform::Transform;
using Platform::Vector3;

namespace {

// Moves the scale from `from` towards `to`, one step per frame, while the factor is below 1; with `land` it then
// sets `to` exactly. A duration of zero or less is over at once, at `to`.
Platform::Routine ScaleRoutine(ObjectPtr<Transform> target, Vector3 from, Vector3 to, float duration, bool land) {
    // The negated comparison also catches a NaN duration, and it keeps the division below away
    // from zero.
    if (!(duration > 0)) {
        if (target) target->SetLocalScale(to);
        co_return;
    }
    float t = 0;
    while (t < 1) {
        // Tested again after each wait, since the object can be destroyed between frames.
        if (!target) co_return;
        target->SetLocalScale(Vector3::Lerp(from, to, t));
        // The scale is written before t moves on, so the loop ends short of the target. With a
        // duration of 0.15 and frames of 0.06 the factors are 0, 0.4 and 0.8: a press to 0.9 rests
        // at 0.92, and a release needs `land` to finish.
        t += Platform::Time::unscaledDeltaTime() / duration;
        co_await nullptr;
    }
    if (land && target) target->SetLocalScale(to);
}

}  // namespace

// Only the settings are copied. The copy starts unpressed and reads its own resting scale in
// Awake.
BounceAnimation::BounceAnimation(const BounceAnimation& other)
    : Behaviour(other),
      animationDuration(other.animationDuration),
      scaleDownPercent(other.scaleDownPercent),
      clickSound(other.clickSound) {}

void BounceAnimation::Awake() { startScale = transform()->localScale(); }

void BounceAnimation::Click() {
    IApp* app = App<>::Core();
    ICoroutineManager* routines = app ? app->Coroutine() : nullptr;
    // Leaves clicked unset, so the matching Release does nothing either.
    if (!routines) return;
    routines->Begin(ScaleRoutine(transform(), startScale, startScale * scaleDownPercent, animationDuration, false),
                    currentAnimation);
    if (Platform::AudioClip* clip = clickSound.Value()) {
        if (ISoundManager* sound = app->GetCachedModule(soundManager)) sound->PlayOnce(clip, SoundType::SFX, 1);
    }
    clicked = true;
}

void BounceAnimation::Release() {
    if (!clicked) return;
    IApp* app = App<>::Core();
    ICoroutineManager* routines = app ? app->Coroutine() : nullptr;
    if (!routines) return;
    routines->Begin(ScaleRoutine(transform(), startScale * scaleDownPercent, startScale, animationDuration, true),
                    currentAnimation);
    clicked = false;
}

}  // namespace OrvaneFramework
