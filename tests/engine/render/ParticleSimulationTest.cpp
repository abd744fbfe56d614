/*
 * Steps the particle simulation by hand, without a scene or a renderer, and checks emission,
 * ageing, motion and blending against worked-out numbers. Burst supplies a simulation with a fixed
 * seed and a short emission time, and each test then changes the settings it is about. Particles
 * come either from Play followed by Step, which follows the emission clock, or from Emit, which
 * adds them at once. The pose passed to a call says where the emitter is at that moment.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/ParticleSimulation.h"

namespace engine::internal {
namespace {

int CountEvents(const std::vector<ParticleEvent>& events, SubEmitterTrigger t) {
    int n = 0;
    // The comparison adds 1 for a matching event and 0 for any other.
    for (const ParticleEvent& e : events) n += e.trigger == t;
    return n;
}

ParticleSimulation Burst(int count, float lifetime) {
    ParticleSimulation sim(7);
    sim.settings.burstCount = count;
    sim.settings.startLifetime = lifetime;
    // Emission ends after half a second, before particles of the usual lifetimes here die, so the
    // end of emission and the end of the play can be told apart.
    sim.settings.duration = 0.5f;
    return sim;
}

TEST(ParticleSimulation, ABurstLivesItsLifetimeThenThePlayEnds) {
    ParticleSimulation sim = Burst(12, 1.0f);
    EmitterPose pose;
    std::vector<ParticleEvent> events;
    sim.Play();
    EXPECT_TRUE(sim.isPlaying());
    sim.Step(0.1f, pose, &events);
    EXPECT_EQ(sim.particleCount(), 12);
    EXPECT_EQ(CountEvents(events, SubEmitterTrigger::Birth), 12);
    // These steps bring the clock to 0.9 s. Emission ended at 0.5 s, but the particles live for 1
    // s, so the simulation still counts as playing. The next step reaches 1.15 s and ends them
    // all.
    for (int i = 0; i < 8; ++i) sim.Step(0.1f, pose, &events);
    EXPECT_EQ(sim.particleCount(), 12);
    EXPECT_TRUE(sim.isPlaying());
    sim.Step(0.25f, pose, &events);
    EXPECT_EQ(sim.particleCount(), 0);
    EXPECT_EQ(CountEvents(events, SubEmitterTrigger::Death), 12);
    EXPECT_FALSE(sim.isPlaying());
}

TEST(ParticleSimulation, LoopingBurstsOncePerCycle) {
    ParticleSimulation sim = Burst(3, 10.0f);
    sim.settings.looping = true;
    sim.Play();
    // A step of 0.125 has an exact binary form, so every fourth step lands exactly on a cycle
    // boundary. The 10 s lifetime keeps all six bursts of three alive, which makes 18.
    for (int i = 0; i < 20; ++i)
        sim.Step(0.125f, {});  // 2.5 s of 0.5 s cycles: bursts at 0, .5, 1, 1.5, 2, 2.5
    EXPECT_EQ(sim.particleCount(), 18);
    EXPECT_TRUE(sim.isEmitting());
}

TEST(ParticleSimulation, RateEmitsOverTheDurationOnly) {
    ParticleSimulation sim = Burst(0, 10.0f);
    sim.settings.duration = 2.0f;
    sim.settings.rateOverTime = 10.0f;
    sim.Play();
    // The clock runs to about 3 s, one second past the duration. Ten per second over 2 s gives 20,
    // and the last second must add none.
    for (int i = 0; i < 60; ++i) sim.Step(0.05f, {});
    EXPECT_EQ(sim.particleCount(), 20);
    EXPECT_FALSE(sim.isEmitting());
}

TEST(ParticleSimulation, NothingComesOutBeforeTheStartDelay) {
    ParticleSimulation sim = Burst(4, 1.0f);
    sim.settings.startDelay = 0.5f;
    sim.Play();
    // The first step ends at 0.4 s, before the 0.5 s delay is over, and the second at 0.6 s, just
    // after it.
    sim.Step(0.4f, {});
    EXPECT_EQ(sim.particleCount(), 0);
    sim.Step(0.2f, {});
    EXPECT_EQ(sim.particleCount(), 4);
}

TEST(ParticleSimulation, StopEndsEmissionButParticlesLiveOn) {
    ParticleSimulation sim = Burst(5, 1.0f);
    // Looping makes the stop visible: without it a second burst at 0.5 s would raise the count to
    // 10.
    sim.settings.looping = true;
    sim.Play();
    sim.Step(0.1f, {});
    sim.Stop();
    EXPECT_FALSE(sim.isPlaying());
    sim.Step(0.6f, {});
    EXPECT_EQ(sim.particleCount(), 5);
    sim.Step(0.5f, {});
    EXPECT_EQ(sim.particleCount(), 0);
}

TEST(ParticleSimulation, GravityPullsParticlesDown) {
    ParticleSimulation sim = Burst(1, 5.0f);
    sim.settings.startSpeed = 0.0f;
    sim.settings.gravityModifier = 1.0f;
    sim.Play();
    // A step of zero length releases the burst without ageing or moving it, so the ten steps that
    // follow act on the particle for a full second.
    sim.Step(0.0f, {});
    for (int i = 0; i < 10; ++i) sim.Step(0.1f, {});
    const Particle& p = sim.particles().at(0);
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    // The exact fall after one second is 4.9 units, and stepping at 0.1 s gives between 4.4 and
    // 5.4 depending on the order of updates, so only a loose bound is checked.
    EXPECT_LT(p.position.y, -4.0f);
    EXPECT_NEAR(p.position.x, 0.0f, 1e-5f);
}

TEST(ParticleSimulation, ColourAndSizeBlendOverTheLife) {
    ParticleSimulation sim = Burst(1, 2.0f);
    sim.settings.startColor = {1, 0, 0, 1};
    sim.settings.endColor = {0, 0, 1, 0};
    sim.settings.startSize = 2.0f;
    sim.settings.endSizeScale = 0.0f;
    sim.Play();
    sim.Step(0.0f, {});
    // One second of a 2 s life is the halfway point: red and blue meet at 0.5, alpha drops to 0.5,
    // and the size goes from 2 towards 0 and stands at 1.
    sim.Step(1.0f, {});
    const Particle& p = sim.particles().at(0);
    EXPECT_NEAR(sim.ColorOf(p).r, 0.5f, 1e-5f);
    EXPECT_NEAR(sim.ColorOf(p).b, 0.5f, 1e-5f);
    EXPECT_NEAR(sim.ColorOf(p).a, 0.5f, 1e-5f);
    EXPECT_NEAR(sim.SizeOf(p), 1.0f, 1e-5f);
}

TEST(ParticleSimulation, SpeedAndShapeSetWhereParticlesGo) {
    ParticleSimulation sim = Burst(50, 5.0f);
    sim.settings.startSpeed = 2.0f;
    sim.settings.shape = ParticleShape::Cone;
    sim.settings.coneAngle = 10.0f;
    EmitterPose pose;
    pose.position = {1, 2, 3};
    pose.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // forward becomes +x
    sim.Emit(50, pose);
    for (const Particle& p : sim.particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
        // The cone is 10 degrees, with half a degree of slack for rounding. The x part of a unit
        // direction is the cosine of its angle from +x, so it must exceed about 0.983.
        EXPECT_GT(glm::normalize(p.velocity).x, std::cos(glm::radians(10.5f)));
        EXPECT_NEAR(glm::distance(p.position, pose.position), 0.0f, 1e-5f);
    }
}

TEST(ParticleSimulation, LocalSpaceParticlesFollowTheEmitter) {
    ParticleSimulation sim = Burst(1, 5.0f);
    sim.settings.startSpeed = 0.0f;
    sim.settings.simulationSpace = ParticleSpace::Local;
    // Emitted with the emitter at the origin; the step then passes a moved pose. A local particle
    // has to turn up at the new place, while the default-space one below stays at the origin.
    sim.Emit(1, {});
    EmitterPose moved;
    moved.position = {4, 0, 0};
    sim.Step(0.1f, moved);
    EXPECT_NEAR(glm::distance(sim.WorldPosition(sim.particles().at(0), moved), moved.position), 0.0f, 1e-5f);

    ParticleSimulation world = Burst(1, 5.0f);
    world.settings.startSpeed = 0.0f;
    world.Emit(1, {});
    world.Step(0.1f, moved);
    EXPECT_NEAR(glm::length(world.WorldPosition(world.particles().at(0), moved)), 0.0f, 1e-5f);
}

TEST(ParticleSimulation, MaxParticlesCapsEmission) {
    ParticleSimulation sim = Burst(0, 5.0f);
    sim.settings.maxParticles = 8;
    // Twelve of the twenty requested particles are dropped, and the eight that fit are kept.
    sim.Emit(20, {});
    EXPECT_EQ(sim.particleCount(), 8);
}

TEST(ParticleSimulation, TheSameSeedGivesTheSameParticles) {
    ParticleSimulation a(42), b(42);
    for (ParticleSimulation* s : {&a, &b}) {
        // The speed spread and shape radius make emission draw random numbers; without them the
        // positions would match whatever the seed.
        s->settings.startSpeedSpread = 1.0f;
        s->settings.shapeRadius = 1.0f;
        s->Emit(10, {});
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
}

}  // namespace
}  // namespace engine::internal
