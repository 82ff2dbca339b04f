#pragma once

// The simulation of a particle effect, apart from any scene: emission over time and in bursts, particles that
// move, fall and die, and the engine's play states. It draws from a generator of its own, never from the
// engine's, so effects do not change the game's seeded sequences.

#include "platform/base/Math.h"
#include "platform/render/Frame.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::Render {

struct ParticleBurst {
    // Seconds into each cycle of the effect.
    float time = 0;
    int count = 10;
};

enum class ParticleShape {
    // Outwards in every direction from a point within the radius.
    Sphere,
    // Along the emitter's +Z, spread up to `angle` degrees, from a disc of the radius.
    Cone,
};

enum class ParticleSpace {
    // Particles move with the emitter.
    Local,
    // Particles stay where they were emitted.
    World,
};

struct ParticleSettings {
    // One cycle of emission, in seconds.
    float duration = 5;
    bool loop = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    // Times the engine's gravity of 9.81 downwards.
    float gravityModifier = 0;
    int maxParticles = 1000;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    // Particles per second while emitting.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts{};
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;
    float shapeRadius = 1;
};

struct Particle {
    // In the emitter's space or the world's, as the settings say.
    Vector3 position{};
    Vector3 velocity{};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color = Color::white();
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(std::uint32_t seed = 1) : random_(seed == 0 ? 1 : seed) {}

    ParticleSettings settings;

    // Starts from the beginning of a cycle unless it is already playing.
    void Play();
    // Stops emitting; the particles alive live on unless cleared.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }

    // Moves the effect on by `dt` seconds. `emitterToWorld` places new particles (world space) and gives
    // the direction of gravity.
    void Simulate(float dt, const Matrix4x4& emitterToWorld = Matrix4x4::identity());

    // From Play until Stop, or until a cycle that does not loop has ended and its particles have died.
    bool isPlaying() const { return state_ == State::Playing; }
    // Not playing and no particle left.
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && (settings.loop || time_ < settings.duration); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

private:
    enum class State { Stopped, Playing, Stopping };

    void Emit(int count, const Matrix4x4& emitterToWorld);
    float Random01();

    State state_ = State::Stopped;
    float time_ = 0;
    float owed_ = 0;
    std::uint32_t random_;
    std::vector<Particle> particles_;
};

// Camera-facing sprites for the living particles, their colours times `tint`; a soft disc without a texture.
void AppendParticleSprites(const ParticleEmitter& emitter, const Matrix4x4& emitterToWorld,
                           std::shared_ptr<const Texture> texture, Color tint, std::vector<SpriteDraw>& out);

}  // namespace Platform::Render
