/*
 * Checks the two services of `CamKeep`: the registered main camera, and the ray cast through the
 * pointer on the frame of its release. The cast depends on the registration, so without a camera
 * it fails and logs an error. A registration is not a stack: when the latest camera is destroyed,
 * the earlier one does not take its place.
 */
#include "zelk/gameplay/camera/CamKeep.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "support/EngineTest.h"

using namespace engine;
using ZELK::CamKeep;

namespace {
class ReleaseRayCast : public EngineTest {};
}  // namespace

TEST_F(ReleaseRayCast, TheReleaseRayCastsOnlyOnTheFrameThePointerGoesUp) {
    PointerSample pointer{{540, 960}, false};
    // The source captures `pointer` by reference, so setting `held` is enough to script the next
    // frame.
    InputService::Current().SetScriptedSource([&] { return pointer; });
    auto* crate = GameObject::Create("Crate");
    crate->transform().SetPosition({0, 0, 10});
    crate->AddComponent<BoxCollider>();
    RaycastHit hit;
    EXPECT_FALSE(CamKeep::DefaultRayCastOnMouseUp(hit, Physics::AllLayers, 100));

    // A release is a change from held to not held, so it takes one frame of each.
    pointer.held = true;
    Frames(1);
    pointer.held = false;
    Frames(1);
    EXPECT_FALSE(CamKeep::DefaultRayCastOnMouseUp(hit, Physics::AllLayers, 100)) << "no camera yet";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Camera not set"));

    // No frame runs between the release and the next cast, so the pointer still counts as just
    // released when the camera is there.
    auto* cameraObject = GameObject::Create("Camera");
    cameraObject->AddComponent<Camera>();
    cameraObject->AddComponent<CamKeep>();
    EXPECT_TRUE(CamKeep::DefaultRayCastOnMouseUp(hit, Physics::AllLayers, 100));
    // The crate is centered at z = 10 and one unit deep, so the ray meets its near face at 10 -
    // 0.5.
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-4f);
    Frames(1);
    EXPECT_FALSE(CamKeep::DefaultRayCastOnMouseUp(hit, Physics::AllLayers, 100));
    // `hit` still held the crate from the cast before; a call that returns false must not leave
    // that result behind.
    EXPECT_EQ(hit.collider, nullptr) << "cleared first";
}

namespace {
class CameraKeeping : public EngineTest {};
}  // namespace

TEST_F(CameraKeeping, CamKeepRegistersTheLastCameraThatWokeAndReportsAMissingOne) {
    EXPECT_EQ(CamKeep::main(), nullptr);
    // Each call without a camera logs once, so the second one, after the destruction below, brings
    // the count to 2.
    EXPECT_EQ(log.Count(LogLevel::Error, "Camera not set"), 1);
    GameObject* first = GameObject::Create("Camera A");
    first->AddComponent<engine::Camera>();
    first->AddComponent<CamKeep>();
    GameObject* second = GameObject::Create("Camera B");
    auto* secondCam = second->AddComponent<engine::Camera>();
    second->AddComponent<CamKeep>();
    EXPECT_EQ(CamKeep::main(), secondCam);
    DestroyImmediate(second);
    EXPECT_EQ(CamKeep::main(), nullptr) << "a destroyed camera is missing, not the earlier one";
    EXPECT_EQ(log.Count(LogLevel::Error, "Camera not set"), 2);
}
