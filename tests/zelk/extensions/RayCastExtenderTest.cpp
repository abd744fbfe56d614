#include "zelk/extensions/RayCastExtender.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineTest.h"

using namespace engine;
using ZELK::RayCastExtender;

namespace {
class Marker : public Component {};

// A camera at the origin looking along +z at a crate 10 ahead; the crate's collider is a child of its
// body, and a marker sits on the body.
class Rays : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InputService::Current().SetScriptedSource([this] { return pointer; });
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        crate = GameObject::Create("Crate");
        crate->transform().SetPosition({0, 0, 10});
        crate->AddComponent<Rigidbody>();
        crate->AddComponent<Marker>();
        auto* part = GameObject::Create("Part", &crate->transform());
        part->AddComponent<BoxCollider>()->size = {2, 2, 2};
    }
    void Point(float x, float y, bool held) {
        pointer = {{x, y}, held};
        Frames(1);
    }
    PointerSample pointer;
    Camera* camera = nullptr;
    GameObject* crate = nullptr;
};
}  // namespace

TEST_F(Rays, TheCameraRayThroughAScreenPointHitsWithinItsReach) {
    RaycastHit hit;
    EXPECT_TRUE(RayCastExtender::DoesRayHit(*camera, {540, 960}, hit, Physics::AllLayers, 100));
    EXPECT_NEAR(hit.point.z, 9, 1e-4f);
    EXPECT_FALSE(RayCastExtender::DoesRayHit(*camera, {540, 960}, hit, Physics::AllLayers, 5));
    EXPECT_FALSE(RayCastExtender::DoesRayHit(*camera, {0, 0}, hit, Physics::AllLayers, 100));
    EXPECT_FALSE(RayCastExtender::DoesRayHit(*camera, {540, 960}, hit, 0, 100)) << "no layer asked";
}

TEST_F(Rays, PointerQueriesAnswerOnlyWhilePressed) {
    Point(540, 960, false);
    RaycastHit hit;
    hit.distance = 7;
    EXPECT_TRUE(RayCastExtender::DoesMousePositionRayHit(*camera, hit, Physics::AllLayers, 100));
    EXPECT_FALSE(RayCastExtender::IsMousePressedAndHitting(*camera, hit, Physics::AllLayers, 100));
    EXPECT_EQ(hit.distance, 0) << "cleared";
    EXPECT_EQ(RayCastExtender::IsMousePressedAndHittingType<Marker>(*camera, Physics::AllLayers, 100),
              nullptr);
    Point(540, 960, true);
    EXPECT_TRUE(RayCastExtender::IsMousePressedAndHitting(*camera, hit, Physics::AllLayers, 100));
    EXPECT_EQ(RayCastExtender::IsMousePressedAndHittingType<Marker>(*camera, Physics::AllLayers, 100),
              crate->GetComponent<Marker>())
        << "found on the rigid body's object";
}

TEST_F(Rays, ForwardRaysFindTheNearestComponentAboveTheHitCollider) {
    auto* eye = GameObject::Create("Eye");
    eye->transform().SetPosition({0, 0, -5});
    RaycastHit hit;
    EXPECT_TRUE(RayCastExtender::DoesForwardRayHit(eye->transform(), hit, Physics::AllLayers, 100));
    EXPECT_EQ(RayCastExtender::DoesForwardRayHit<Marker>(eye->transform(), Physics::AllLayers, 100),
              crate->GetComponent<Marker>());
    Point(0, 0, false);
    EXPECT_FALSE(RayCastExtender::IsMousePressedAndHitting(eye->transform(), hit, Physics::AllLayers, 100));
    Point(0, 0, true);
    EXPECT_NE(
        RayCastExtender::IsMousePressedAndHittingType<Marker>(eye->transform(), Physics::AllLayers, 100),
        nullptr);
    eye->transform().SetEulerAngles({0, 180, 0});
    EXPECT_EQ(
        RayCastExtender::IsMousePressedAndHittingType<Marker>(eye->transform(), Physics::AllLayers, 100),
        nullptr);
}
