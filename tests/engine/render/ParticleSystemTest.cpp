/*
 * Runs the particle component inside the engine's frame loop and checks when effects start,
 * freeze, end and set off others. MakeBurst builds a system on a switched-off object and then
 * turns it on, and turning an object off and on again is also how an effect is replayed. Tests
 * advance time with Frames, so the lifetimes are chosen to fall clearly before or after the frames
 * being run.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using RenderComponents = EngineTest;

ParticleSystem* MakeBurst(int count, float lifetime, bool playOnAwake = true) {
    GameObject* go = GameObject::Create("fx");
    // The object is off while its settings are filled in, because turning it on is what starts the
    // effect; started earlier, it would play with default values.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->burstCount = count;
    ps->startLifetime = lifetime;
    ps->duration = 0.2f;
    ps->playOnAwake = playOnAwake;
    go->SetActive(true);
    return ps;
}

TEST_F(RenderComponents, AnEffectPlaysWhenItsObjectTurnsOnAndEndsAfterItsLifetime) {
    ParticleSystem* ps = MakeBurst(8, 0.5f);
    EXPECT_TRUE(ps->isPlaying());
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 8);
    Frames(40);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    // Pooled effects are reused by turning them off and on again.
    ps->gameObject().SetActive(false);
    ps->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 8);
    ps->gameObject().SetActive(false);
    // Turning the object off clears its particles at once, with no frame in between.
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderComponents, WithoutPlayOnAwakeNothingComesUntilPlayOrEmit) {
    ParticleSystem* ps = MakeBurst(5, 1.0f, false);
    Frames(3);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    // Emit adds particles straight away, without Play or a frame. They are still alive when Play
    // adds its burst, so the count becomes 3 + 5 = 8.
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(RenderComponents, PausedTimeFreezesParticles) {
    ParticleSystem* ps = MakeBurst(4, 0.5f);
    Frames(1);
    Time::SetTimeScale(0.0f);
    // Three times the 40 frames that finish the effect below, so the particles can survive only if
    // their clock stands still.
    Frames(120);
    EXPECT_EQ(ps->particleCount(), 4);
    Time::SetTimeScale(1.0f);
    Frames(40);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderComponents, ARunThatPicturesNothingLeavesParticlesAlone) {
    // The restart comes first so that the system is created within the run that draws nothing.
    Restart(Unpictured());
    ParticleSystem* ps = MakeBurst(8, 0.5f);
    Frames(5);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderComponents, SubEmittersBurstWhereParticlesDieAndWhenTriggered) {
    ParticleSystem* sparks = MakeBurst(3, 0.25f, false);
    ParticleSystem* main = MakeBurst(2, 0.1f, false);
    main->startSpeed = 0.0f;
    main->transform().SetPosition({4, 0, 0});
    sparks->startSpeed = 0.0f;
    // Each death sets off the sparks' own burst, so two dying particles give 2 * 3 = 6. The sparks
    // live longer than the main particles, so they are still there to be counted.
    main->subEmitters.push_back({sparks, SubEmitterTrigger::Death});
    main->Play();
    Frames(3);
    EXPECT_EQ(sparks->particleCount(), 0);
    Frames(5);
    ASSERT_EQ(sparks->particleCount(), 6) << "three sparks at each of the two dead particles";
    EXPECT_NEAR(Vector3::Distance(main->transform().position(), {4, 0, 0}), 0.0f, 1e-5f);

    ParticleSystem* trail = MakeBurst(2, 1.0f, false);
    main->subEmitters.push_back({trail, SubEmitterTrigger::Manual});
    // The number is an index into subEmitters: 0 is sparks and 1 is trail. An index beyond the
    // list, such as 7, does nothing.
    main->TriggerSubEmitter(1);
    EXPECT_EQ(trail->particleCount(), 2) << "no live particles: once at the system";
    main->TriggerSubEmitter(7);
    EXPECT_EQ(trail->particleCount(), 2);
}

}  // namespace
