/*
 * Runs bodies through a trigger box one physics step at a time and checks how much speed they lose
 * and when their colliders leave the detector's list. The fixture puts detector and damper on the
 * same object: the detector collects overlapping colliders in items, and the damper reaches it
 * through ovDetect. Frames must pass before an overlap shows up, so the tests step first and
 * compare velocities afterwards.
 */
#include "zelk/gameplay/physics/AutoDamper.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/physics/OverlapDetection.h"

using namespace engine;
using ZELK::AutoDamper;
using ZELK::OverlapDetection;

namespace {
// A trigger box 4 wide at the origin that brakes what floats in; frames of one physics step each.
class Damping : public EngineTest {
protected:
    ApplicationOptions Options() override {
        ApplicationOptions o;
        o.frameStep = 0.02;
        return o;
    }
    void SetUp() override {
        EngineTest::SetUp();
        auto* area = GameObject::Create("Area");
        areaBody = area->AddComponent<Rigidbody>();
        // Set to false by hand so that the first test passes only if the components themselves
        // switch the flag.
        areaBody->isKinematic = false;
        auto* box = area->AddComponent<BoxCollider>();
        box->size = {4, 4, 4};
        box->isTrigger = true;
        detection = area->AddComponent<OverlapDetection>();
        damper = area->AddComponent<AutoDamper>();
    }
    Rigidbody* NewFloater(Vector3 position, Vector3 velocity) {
        auto* floater = GameObject::Create("Floater");
        floater->transform().SetPosition(position);
        floater->AddComponent<SphereCollider>()->radius = 0.25f;
        auto* body = floater->AddComponent<Rigidbody>();
        body->velocity = velocity;
        body->angularVelocity = {0, 3, 0};
        return body;
    }
    Rigidbody* areaBody = nullptr;
    OverlapDetection* detection = nullptr;
    AutoDamper* damper = nullptr;
};
}  // namespace

TEST_F(Damping, TheDetectorMakesItsBodyKinematicAndFindsTheDamperBesideIt) {
    Frames(1);
    EXPECT_TRUE(areaBody->isKinematic);
    EXPECT_EQ(damper->ovDetect.get(), detection);
}

TEST_F(Damping, WhatFloatsInsideKeepsAShareOfItsVelocityEveryStep) {
    Rigidbody* floater = NewFloater({0, 0, 0}, {1, 0, 0});
    Frames(2);
    ASSERT_TRUE(detection->IsOverLapping());
    // Sampled once the overlap is known, so the ratio below covers exactly one step, however many
    // damped steps came before.
    float before = floater->velocity.x;
    Frames(1);
    EXPECT_FLOAT_EQ(floater->velocity.x, before * 0.65f);
    EXPECT_FLOAT_EQ(floater->angularVelocity.y, 3) << "spin is left alone unless asked";
    damper->shouldDampRotation = true;
    // The spin was still 3 until now, so one step with the flag on gives 3 × 0.65 = 1.95.
    Frames(1);
    EXPECT_FLOAT_EQ(floater->angularVelocity.y, 3 * 0.65f);
    Frames(200);
    EXPECT_EQ(floater->velocity, Vector3::zero()) << "a crawl becomes a stop";
}

TEST_F(Damping, LeavingOrVanishingTakesAColliderOffTheList) {
    // At 50 units a second a step of 0.02 moves it 1 unit: from -0.5 to 0.5, 1.5 and 2.5. The
    // sphere is clear of the box once its centre passes 2 + 0.25, which is on the third step.
    // Damping has to be off, or it would slow down and still be inside by then.
    Rigidbody* passer = NewFloater({-0.5f, 0, 0}, {50, 0, 0});
    damper->shouldDamp = false;
    Frames(1);
    EXPECT_EQ(detection->items.size(), 1u);
    Frames(2);
    EXPECT_FALSE(detection->IsOverLapping());
    EXPECT_FLOAT_EQ(passer->velocity.x, 50);

    Rigidbody* sitter = NewFloater({0, 0, 0}, {});
    Frames(1);
    ASSERT_TRUE(detection->IsOverLapping());
    // The body goes while still overlapping, so the list has to drop the entry without any
    // movement out of the box.
    DestroyImmediate(&sitter->gameObject());
    Frames(1);
    EXPECT_FALSE(detection->IsOverLapping());
}
