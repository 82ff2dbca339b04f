/*
 * Drives particle emitters through fixed time steps and checks counts, play states and positions
 * at chosen moments. An emitter does nothing until Play is called, and time passes only through
 * Simulate, so the results don't depend on a clock. Lifetimes, rates and bursts are picked so that
 * the expected number of live particles can be worked out by hand.
 */
#include "platform/render/Particles.h"

#include <gtest/gtest.h>

namespace Platform::Render {
namespace {

// Steps of 1/50 s.
void Advance(ParticleEmitter& emitter, float seconds, const Matrix4x4& place = Matrix4x4::identity()) {
    // Adding 0.5 rounds to the nearest step; plain truncation could lose one when a product such
    // as 0.2 * 50 lands just under 10.
    for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i) emitter.Simulate(0.02f, place);
}

TEST(ParticlesTest, EmitsAtItsRateAndInBurstsOncePerCycle) {
    ParticleEmitter emitter;
    emitter.settings.rateOverTime = 10;
    emitter.settings.duration = 1;
    // Longer than the three seconds simulated, so no particle dies and the count equals the number
    // emitted.
    emitter.settings.startLifetime = 10;
    emitter.settings.bursts = {{0, 5}, {0.5f, 3}};
    EXPECT_TRUE(emitter.isStopped());
    emitter.Play();
    Advance(emitter, 1);
    EXPECT_EQ(emitter.particleCount(), 10 + 5 + 3);
    Advance(emitter, 1);
    EXPECT_EQ(emitter.particleCount(), 2 * 18);

    // A third cycle would bring the total to 54, so the limit is what holds it at 40.
    emitter.settings.maxParticles = 40;
    Advance(emitter, 1);
    EXPECT_EQ(emitter.particleCount(), 40);
}

TEST(ParticlesTest, PlayStatesFollowEmissionAndTheParticlesLeft) {
    ParticleEmitter burst;
    burst.settings = {.duration = 1, .loop = false, .startLifetime = 0.5f, .rateOverTime = 0, .bursts = {{0, 20}}};
    burst.Play();
    Advance(burst, 0.2f);
    EXPECT_TRUE(burst.isPlaying());
    EXPECT_EQ(burst.particleCount(), 20);
    // The particles die at 0.5 s but the cycle goes on to 1 s.
    Advance(burst, 0.5f);
    EXPECT_EQ(burst.particleCount(), 0);
    EXPECT_TRUE(burst.isPlaying());
    // This reaches 1.1 s, past the end of the single cycle.
    Advance(burst, 0.4f);
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_TRUE(burst.isStopped());

    ParticleEmitter stream;
    stream.settings.startLifetime = 1;
    stream.Play();
    Advance(stream, 0.5f);
    stream.Stop();
    // After a plain Stop with particles still alive, the emitter is neither playing nor stopped.
    EXPECT_FALSE(stream.isPlaying());
    EXPECT_FALSE(stream.isStopped());
    const int left = stream.particleCount();
    Advance(stream, 0.2f);
    // At 0.7 s the oldest particle is still younger than its 1 s lifetime, so an unchanged count
    // means that nothing was emitted or lost.
    EXPECT_EQ(stream.particleCount(), left);
    // At 1.7 s even a particle emitted just before the stop at 0.5 s has outlived its second.
    Advance(stream, 1);
    EXPECT_TRUE(stream.isStopped());

    stream.Play();
    Advance(stream, 0.5f);
    // Passing true removes the living particles at once, so the stopped state needs no further
    // steps.
    stream.Stop(true);
    EXPECT_TRUE(stream.isStopped());
    EXPECT_EQ(stream.particleCount(), 0);
}

TEST(ParticlesTest, ParticlesFlyFallAndStayInTheirSpace) {
    ParticleEmitter world;
    world.settings = {.startSpeed = 0,
                      .gravityModifier = 1,
                      .simulationSpace = ParticleSpace::World,
                      .rateOverTime = 0,
                      .bursts = {{0, 1}},
                      .shapeRadius = 0};
    world.Play();
    const Matrix4x4 at = Matrix4x4::Translate({5, 0, 0});
    // One step at x = 5 releases the burst there. The emitter then jumps to x = -50, which must
    // not drag a world-space particle along.
    world.Simulate(0.02f, at);
    Advance(world, 1, Matrix4x4::Translate({-50, 0, 0}));
    ASSERT_EQ(world.particleCount(), 1);
    const Particle& p = world.particles()[0];
    EXPECT_NEAR(p.position.x, 5, 1e-4f);
    // Semi-implicit steps of 0.02 s: a fall of a little over g/2.
    EXPECT_NEAR(p.position.y, -9.81f / 2, 0.15f);

    // Local: a cone along +Z at speed 2 with no spread moves 2 units along the emitter's own Z.
    ParticleEmitter local;
    local.settings = {.startSpeed = 2, .rateOverTime = 0, .bursts = {{0, 1}}, .shapeAngle = 0, .shapeRadius = 0};
    local.Play();
    // That is 51 steps: the first emits, and the other 50 move the particle 2 * 0.02 = 0.04 each,
    // 2 units in all.
    Advance(local, 1.02f);
    EXPECT_NEAR(local.particles()[0].position.z, 2, 1e-3f);
}

}  // namespace
}  // namespace Platform::Render
