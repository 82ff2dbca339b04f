/*
 * Ties a particle emitter to the life of its scene object: waking may start it, and each update
 * advances it by the game's delta time under the object's current transform. Play, Stop and Clear
 * go through one helper, which applies the action to this system alone or to those found among its
 * children.
 */
#include "platform/render/scene/ParticleSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

#include <atomic>

namespace Platform {

namespace {

// Each effect its own sequence, the same in every run.
std::uint32_t NextSeed() {
    static std::atomic<std::uint32_t> next{1};
    // Unsigned wraparound with an odd step: 1, then 0x9E3779BA, and no seed repeats until 2^32
    // have been handed out.
    return next.fetch_add(0x9E3779B9u, std::memory_order_relaxed);
}

}  // namespace

// The base constructor has just made this material, so turning its lighting off affects no other
// renderer.
ParticleSystem::ParticleSystem() : emitter_(NextSeed()) { sharedMaterial()->lit = false; }

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Renderer(other), emitter_(NextSeed()), playOnAwake_(other.playOnAwake_) {
    emitter_.settings = other.emitter_.settings;
}

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& action) {
    if (!withChildren) {
        action(*this);
        return;
    }
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true)) action(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.emitter_.Play(); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEach(withChildren, [clear](ParticleSystem& s) { s.emitter_.Stop(clear); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.emitter_.Clear(); });
}

void ParticleSystem::Awake() {
    if (playOnAwake_) emitter_.Play();
}

void ParticleSystem::Update() { emitter_.Simulate(Time::deltaTime(), transform()->localToWorldMatrix()); }

}  // namespace Platform
