/*
 * Plays a particle effect at a point with pooled copies of fx, so overlapping plays use separate
 * systems. Play makes the pool on first use, takes a system and returns it after the system's main
 * duration in real time.
 */
#include "ui/widgets/Effect.h"

#include "core/app/App.h"
#include "platform/base/Exception.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Object.h"

namespace OrvaneFramework {

using Platform::ObjectPtr;
using Platform::ParticleSystem;

void Effect::Init() {
    if (pool) return;
    pool = std::make_unique<BehaviourPool<ParticleSystem>>([this] { return CreateInstance(); });
    pool->WarmUp(capacity);
}

ParticleSystem* Effect::CreateInstance() {
    ParticleSystem* instance = fx ? Platform::Object::Instantiate(fx.get(), transform()) : nullptr;
    if (!instance) throw Platform::ArgumentNullException("Effect " + name() + " has no particle system to copy");
    return instance;
}

void Effect::Play(const Platform::Vector3& point) {
    Init();
    IApp* app = App<>::Core();
    ITimer* timer = app ? app->Timer() : nullptr;
    // Checked before Take, because without a timer a taken system would never go back to the pool.
    if (!timer) {
        Platform::Debug::LogError("Effect " + name() + " cannot play without the timer module");
        return;
    }
    ParticleSystem* system = pool->Take();
    system->transform()->SetPosition(point);
    system->Play();
    // Either object can be destroyed during the wait, and the pool belongs to the effect, so both
    // are tested before the return.
    timer->WaitForUnscaled(system->main().duration)
        .Done([self = ObjectPtr<Effect>(this), played = ObjectPtr<ParticleSystem>(system)] {
            if (self && played) self->pool->Return(played.get());
        });
}

}  // namespace OrvaneFramework
