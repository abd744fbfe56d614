/*
 * Checks the marker that follows the point being worked on. Live trackers register in a shared
 * list, and the static ReportWork() and UpdateVisual() calls act through it, so the tests never
 * address a tracker directly when moving it. ReportWork() eases position and scale towards their
 * targets, while showing a hidden tracker puts it on them at once. The camera and CamKeep are set
 * up before any tracker exists.
 */
#include "zelk/gameplay/manipulation/InteractionPointTracker.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/camera/CamKeep.h"
#include "zelk/gameplay/input_recognition/TouchPointToActionPointConverter.h"

using namespace engine;
using ZELK::CamKeep;
using ZELK::InteractionPointTracker;
using Converter = ZELK::TouchPointToActionPointConverter;

namespace {
class ContactMarker : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* cameraObject = GameObject::Create("Camera");
        cameraObject->AddComponent<Camera>();
        cameraObject->AddComponent<CamKeep>();
        Frames(1);  // frames of 1/60 s from here: each step closes a third of the way (20 / 60)
    }
    InteractionPointTracker* NewTracker(bool visualShown) {
        auto* object = GameObject::Create("Tracker");
        auto* visual = GameObject::Create("Visual", &object->transform());
        visual->SetActive(visualShown);
        // Inactive while visualRoot and scaleMult are assigned, so both are in place when the
        // tracker starts.
        object->SetActive(false);
        auto* t = object->AddComponent<InteractionPointTracker>();
        t->visualRoot = visual;
        t->scaleMult = 2;
        object->SetActive(true);
        return t;
    }
    static RaycastHit HitAt(Vector3 point, Vector3 normal) {
        RaycastHit hit;
        hit.point = point;
        hit.normal = normal;
        return hit;
    }
};
}  // namespace

TEST_F(ContactMarker, TrackersListThemselvesWhileTheyLive) {
    InteractionPointTracker* hidden = NewTracker(false);
    InteractionPointTracker* shown = NewTracker(true);
    EXPECT_FALSE(hidden->isActive());
    EXPECT_TRUE(shown->isActive());
    // A hidden tracker is listed too; isActive() tells only whether its visual is shown.
    EXPECT_EQ(InteractionPointTracker::allTrackers().size(), 2u);
    DestroyImmediate(&hidden->gameObject());
    EXPECT_EQ(InteractionPointTracker::allTrackers(), std::vector<InteractionPointTracker*>{shown});
}

TEST_F(ContactMarker, ActiveWorkGlidesOntoTheContactFacingIntoTheSurface) {
    InteractionPointTracker* t = NewTracker(false);
    RaycastHit hit = HitAt({0, 0, 9}, {0, 0, -1});
    InteractionPointTracker::ReportWork(true, hit);
    // One step covers a third of the distance: 0 + 9 / 3 = 3. The scale below goes from 1 towards
    // scaleMult 2 in the same way, reaching 1.333.
    EXPECT_NEAR(t->transform().position().z, 3, 1e-4f);
    EXPECT_NEAR(t->transform().localScale().x, 1 + (2 - 1) / 3.0f, 1e-4f);
    InteractionPointTracker::UpdateVisual(true);
    EXPECT_TRUE(t->visualRoot->activeSelf());
    EXPECT_EQ(t->transform().position(), Vector3(0, 0, 9)) << "a shown tracker lands on its targets";
    EXPECT_EQ(t->transform().localScale(), Vector3(2, 2, 2));
    Vector3 f = t->transform().forward();
    // The surface normal is -z, so the tracker looks along its opposite, +z.
    EXPECT_NEAR(f.z, 1, 1e-4f);
    InteractionPointTracker::UpdateVisual(false);
    EXPECT_FALSE(t->visualRoot->activeSelf());
}

TEST_F(ContactMarker, IdleWorkWaitsInFrontOfTheCameraUnderTheActionPoint) {
    InteractionPointTracker* t = NewTracker(true);
    // The middle of a 1080 x 1920 screen, so the waiting place lies straight ahead of the camera
    // and x is 0.
    Converter::targetMousePos = {540, 960};
    // After 60 steps (2/3)^60 of the distance remains, far below the tolerance. Idle work takes no
    // contact, so an empty hit will do.
    for (int i = 0; i < 60; ++i) InteractionPointTracker::ReportWork(false, {});
    EXPECT_NEAR(t->transform().position().z, 1.2f, 1e-3f);
    EXPECT_NEAR(t->transform().position().x, 0, 1e-3f);
}
