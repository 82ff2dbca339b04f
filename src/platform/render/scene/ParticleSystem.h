#pragma once

// A particle effect on its object (Particles.h), simulated every frame in game time, headless too, and drawn
// as camera-facing discs (or its material's texture) tinted by the material's colour.

#include "platform/render/Particles.h"
#include "platform/render/scene/Renderer.h"

namespace Platform {

class ParticleSystem : public Renderer {
public:
    ParticleSystem();
    // The settings and the play-on-awake flag; no particles.
    ParticleSystem(const ParticleSystem& other);

    Render::ParticleSettings& main() { return emitter_.settings; }
    const Render::ParticleSettings& main() const { return emitter_.settings; }
    // Plays when its object first becomes active in a scene.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // With children: the particle systems of the object's descendants as well.
    void Play(bool withChildren = true);
    // Stops emitting; with `clear`, the particles alive go at once.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);

    bool isPlaying() const { return emitter_.isPlaying(); }
    bool isStopped() const { return emitter_.isStopped(); }
    bool isEmitting() const { return emitter_.isEmitting(); }
    int particleCount() const { return emitter_.particleCount(); }
    const Render::ParticleEmitter& emitter() const { return emitter_; }

protected:
    void Awake() override;
    void Update() override;

private:
    template <class F>
    void ForEach(bool withChildren, F&& action);

    Render::ParticleEmitter emitter_;
    bool playOnAwake_ = true;
};

}  // namespace Platform
