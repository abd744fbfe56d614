/*
 * Moves a trail by set distances and checks when its sub-emitter fires. Distance adds up from
 * frame to frame; when it reaches the interval, one burst fires and one interval is taken off,
 * with the rest carried over.
 */
#include "zelk/gameplay/basic/SubEmitintervalController.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

using namespace engine;
using ZELK::SubEmitintervalController;

namespace {
class SubEmitting : public EngineTest {};
}  // namespace

TEST_F(SubEmitting, TheSubEmitterFiresAtMostOnceAFrameAlongTheWayTravelled) {
    // Built asleep, so that neither system plays on waking.
    auto* trail = GameObject::Create("Trail");
    trail->SetActive(false);
    auto* burstObject = GameObject::Create("Burst");
    burstObject->SetActive(false);
    auto* burst = burstObject->AddComponent<ParticleSystem>();
    burst->playOnAwake = false;
    burst->burstCount = 1;
    // One particle per burst and a lifetime far longer than the test make `particleCount` equal to
    // the number of bursts so far.
    burst->startLifetime = 100;
    auto* ps = trail->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->subEmitters = {SubEmitter{burst, SubEmitterTrigger::Manual}};
    auto* c = trail->AddComponent<SubEmitintervalController>();
    c->ps = ps;
    c->distanceInterval = 1;
    c->deviation = 0;
    burstObject->SetActive(true);
    trail->SetActive(true);
    // This frame, before the trail has moved, brings the one "Triggered" line; the bursts further
    // down add no more.
    Frames(1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Triggered"), 1);
    trail->transform().SetPosition({0.6f, 0, 0});
    Frames(1);
    EXPECT_EQ(burst->particleCount(), 0);
    // 0.6 + 0.6 = 1.2 passes the interval of 1 and leaves 0.2.
    trail->transform().SetPosition({1.2f, 0, 0});
    Frames(1);
    EXPECT_EQ(burst->particleCount(), 1);
    EXPECT_NEAR(c->travelled(), 0.2f, 1e-5f);
    // 0.2 + 3 = 3.2 would cover three intervals, but a frame fires once and takes off only 1, so
    // 2.2 is left.
    trail->transform().SetPosition({4.2f, 0, 0});  // three intervals in one frame
    Frames(1);
    EXPECT_EQ(burst->particleCount(), 2);
    EXPECT_NEAR(c->travelled(), 2.2f, 1e-5f);
    EXPECT_EQ(log.Count(LogLevel::Info, "Triggered"), 1);
}
