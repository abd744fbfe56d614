/*
 * Checks that a held screen pointer is cast through a camera onto the plane of a scene node, and
 * that the node moves to the hit. The fixture places the node and holds the pointer; the tests
 * then call the static query, which finds the plane through the shared instance, and compare its
 * result with the node's position.
 */
#include "zelk/gameplay/input_recognition/PlaneInputController.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "zelk/fixtures/PointerScene.h"

using namespace engine;
using ZELK::PlaneInputController;

namespace {
// A camera at the origin looking along +z; the pointer sits at the screen centre.
class PlaneInput : public PointerScene {
protected:
    PlaneInputController* NewPlane(Vector3 position, Vector3 euler) {
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        auto* node = GameObject::Create("Plane");
        node->transform().SetPosition(position);
        node->transform().SetEulerAngles(euler);
        auto* plane = node->AddComponent<PlaneInputController>();
        plane->cam = camera;
        Hold(540, 960);
        return plane;
    }
    Camera* camera = nullptr;
};
}  // namespace

TEST_F(PlaneInput, ThePointerRayMeetsThePlaneAndMovesTheNodeThere) {
    PlaneInputController* plane = NewPlane({3, 1, 10}, {0, 0, 0});
    EXPECT_EQ(PlaneInputController::Instance(), plane);
    Vector3 hit = PlaneInputController::GetInputPointOnPlane();
    EXPECT_NEAR(hit.x, 0, 1e-4f);
    EXPECT_NEAR(hit.y, 0, 1e-4f);
    EXPECT_NEAR(hit.z, 10, 1e-4f);
    EXPECT_EQ(plane->transform().position(), hit);
    EXPECT_EQ(plane->lastHit(), hit);
}

TEST_F(PlaneInput, TheOffsetShiftsTheScreenPoint) {
    NewPlane({0, 0, 10}, {0, 0, 0});
    Vector3 centre = PlaneInputController::GetInputPointOnPlane();
    // The offset is added to the screen point for this query, so (540, 960) becomes (640, 960) and
    // the hit moves right within the same plane.
    Vector3 right = PlaneInputController::GetInputPointOnPlane({100, 0});
    EXPECT_GT(right.x, centre.x + 0.1f);
    EXPECT_NEAR(right.z, 10, 1e-4f);
}

TEST_F(PlaneInput, APlaneBehindTheCameraOrAlongTheRayGivesZeroAndLeavesTheNode) {
    struct Case {
        const char* what;
        Vector3 position;
        Vector3 euler;
    };
    // The first plane lies at z = -10, behind the ray's start at the origin. The second is turned
    // 90 degrees about y, so it stands at x = 5 parallel to the ray and the two do not meet.
    for (const Case& c : {Case{"behind", {0, 0, -10}, {0, 0, 0}}, Case{"along", {5, 0, 0}, {0, 90, 0}}}) {
        SCOPED_TRACE(c.what);
        PlaneInputController* plane = NewPlane(c.position, c.euler);
        EXPECT_EQ(PlaneInputController::GetInputPointOnPlane(), Vector3::zero());
        EXPECT_EQ(plane->transform().position(), c.position);
    }
}
