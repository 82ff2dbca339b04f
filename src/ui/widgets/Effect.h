#pragma once

// A pooled particle effect: Play(point) takes a copy of the effect template from the pool (made as children of this
// object, `capacity` of them up front), plays it there, and gives it back once its main duration has passed in real
// time. A copy given back keeps playing, so particles still alive play out. Playing needs the application's timer:
// without one it is an error line and nothing plays.

#include <memory>

#include "core/app/Pool.h"
#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"
#include "platform/render/scene/ParticleSystem.h"

namespace OrvaneFramework {

class Effect : public Platform::Behaviour {
public:
    Effect() = default;
    // A copy makes its own pool.
    Effect(const Effect& other) : Behaviour(other), capacity(other.capacity), fx(other.fx) {}

    int capacity = 5;
    Platform::ObjectPtr<Platform::ParticleSystem> fx;

    // Makes the pool, once.
    void Init();
    void Play(const Platform::Vector3& point);
    Platform::ParticleSystem* CreateInstance();

protected:
    void Awake() override { Init(); }

private:
    std::unique_ptr<BehaviourPool<Platform::ParticleSystem>> pool;
};

}  // namespace OrvaneFramework
