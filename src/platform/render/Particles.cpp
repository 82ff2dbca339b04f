/*
 * Runs a particle effect in steps and turns its living particles into sprites. Simulate first
 * ages, removes and moves the existing particles, then emits new ones, which therefore stay at
 * their origin until the next call. Play and Stop change the state, but the passage to Stopped
 * after the last particle dies happens in Simulate, so an effect must keep being stepped to
 * finish.
 */
#include "platform/render/Particles.h"

#include <algorithm>
#include <cmath>

namespace Platform::Render {

namespace {

constexpr float kGravity = 9.81f;

}  // namespace

// A 32-bit xorshift step. Zero would repeat for ever, which is why the constructor replaces a zero
// seed. The upper 24 bits fit a float exactly, so the result is at least 0 and always below 1.
float ParticleEmitter::Random01() {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<float>(random_ >> 8) / 16777216.0f;
}

void ParticleEmitter::Play() {
    // A cycle that has ended but still has living particles counts as playing, so it is not
    // restarted. From Stopping, a new cycle begins and the old particles stay.
    if (state_ == State::Playing) return;
    state_ = State::Playing;
    time_ = 0;
    owed_ = 0;
}

void ParticleEmitter::Stop(bool clear) {
    if (clear) particles_.clear();
    state_ = particles_.empty() ? State::Stopped : State::Stopping;
}

void ParticleEmitter::Emit(int count, const Matrix4x4& emitterToWorld) {
    const bool world = settings.simulationSpace == ParticleSpace::World;
    // Particles over the limit are dropped, not postponed: Simulate has already taken them off
    // owed_.
    for (int i = 0; i < count && particleCount() < settings.maxParticles; ++i) {
        Vector3 direction;
        Vector3 origin;
        if (settings.shape == ParticleShape::Sphere) {
            // A uniform direction: height and angle round the axis.
            const float z = 2 * Random01() - 1;
            const float a = 2 * Mathf::PI * Random01();
            const float r = std::sqrt(std::max(0.0f, 1 - z * z));
            direction = {r * std::cos(a), r * std::sin(a), z};
            // The cube root spreads origins evenly through the volume: a draw of 0.125 gives half
            // the radius, which encloses an eighth of the sphere.
            origin = direction * (settings.shapeRadius * std::cbrt(Random01()));
        } else {
            const float a = 2 * Mathf::PI * Random01();
            const float spread = settings.shapeAngle * Mathf::Deg2Rad * Random01();
            direction = {std::sin(spread) * std::cos(a), std::sin(spread) * std::sin(a), std::cos(spread)};
            // The square root does the same for the disc's area. Sharing the angle with the
            // direction makes particles lean away from the axis.
            const float d = settings.shapeRadius * std::sqrt(Random01());
            origin = {d * std::cos(a), d * std::sin(a), 0};
        }
        Particle p;
        p.position = world ? emitterToWorld.MultiplyPoint3x4(origin) : origin;
        const Vector3 velocity = direction * settings.startSpeed;
        p.velocity = world ? emitterToWorld.MultiplyVector(velocity) : velocity;
        p.lifetime = std::max(settings.startLifetime, 1e-3f);
        p.size = settings.startSize;
        p.color = settings.startColor;
        particles_.push_back(p);
    }
}

void ParticleEmitter::Simulate(float dt, const Matrix4x4& emitterToWorld) {
    if (dt <= 0) return;
    for (Particle& p : particles_) p.age += dt;
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    Vector3 gravity{0, -kGravity * settings.gravityModifier, 0};
    if (settings.simulationSpace == ParticleSpace::Local) {
        // Local particles are drawn through emitterToWorld, so gravity is brought into the
        // emitter's space to stay downward in the world.
        gravity = emitterToWorld.inverse().MultiplyVector(gravity);
    }
    for (Particle& p : particles_) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }

    if (state_ == State::Playing) {
        // One cycle at a time, so that bursts fire once per cycle and a cycle that does not loop ends.
        float left = dt;
        while (left > 0 && isEmitting()) {
            // The floor keeps a looping effect of zero duration from taking steps of 0 and never
            // leaving the loop.
            const float cycle = std::max(settings.duration, 1e-3f);
            // Stops at the end of the cycle: at 4.9 of 5 seconds, a dt of 0.3 runs as 0.1 and, if
            // looping, 0.2 of the next cycle.
            const float step = std::min(left, cycle - time_);
            const float from = time_;
            const float to = time_ + step;
            // Carries fractions between steps: 10 a second in steps of 0.04 owes 0.4, 0.8, then
            // 1.2, which emits one and keeps 0.2.
            owed_ += settings.rateOverTime * step;
            // Steps that add up to a whole particle give it, despite rounding.
            const int count = static_cast<int>(owed_ + 1e-4f);
            owed_ -= static_cast<float>(count);
            Emit(count, emitterToWorld);
            for (const ParticleBurst& burst : settings.bursts) {
                // Including the start and excluding the end makes a burst on a step boundary fire
                // once. One timed at the cycle's length or later does not fire.
                if (burst.time >= from && burst.time < to) Emit(burst.count, emitterToWorld);
            }
            time_ = to;
            left -= step;
            if (time_ >= cycle && settings.loop) time_ = 0;
        }
        if (!isEmitting() && particles_.empty()) state_ = State::Stopped;
    } else if (state_ == State::Stopping && particles_.empty()) {
        state_ = State::Stopped;
    }
}

void AppendParticleSprites(const ParticleEmitter& emitter, const Matrix4x4& emitterToWorld,
                           std::shared_ptr<const Texture> texture, Color tint, std::vector<SpriteDraw>& out) {
    // Created on the first call and shared by later ones.
    static const std::shared_ptr<const Texture> disc = Texture::Disc(32, 0.6f);
    if (!texture) texture = disc;
    const bool local = emitter.settings.simulationSpace == ParticleSpace::Local;
    for (const Particle& p : emitter.particles()) {
        const Vector3 at = local ? emitterToWorld.MultiplyPoint3x4(p.position) : p.position;
        // The rotation can stay identity because billboards are turned to the camera. Only the
        // particle's size sets the scale, so the emitter's scale does not enlarge the sprite.
        out.push_back({.localToWorld = Matrix4x4::TRS(at, Quaternion::identity(), Vector3::one() * p.size),
                       .texture = texture,
                       .color = p.color * tint,
                       .billboard = true});
    }
}

}  // namespace Platform::Render
