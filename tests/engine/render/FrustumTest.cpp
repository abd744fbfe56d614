/*
 * Checks the culling test that decides whether an axis-aligned box reaches into a camera's view.
 * One fixed camera supplies the frustum, and a table of named boxes runs through the same
 * parameterised test, so a new case needs only a new row.
 */
#include "engine/render/Frustum.h"

#include <gtest/gtest.h>

#include "engine/render/CameraMath.h"

namespace engine::internal {
namespace {

// A camera at the origin looking along +z, 60 degrees high, square, seeing from 1 to 100 m.
Frustum Ahead() {
    CameraPose pose;
    pose.fieldOfView = 60.0f;
    pose.nearClip = 1.0f;
    pose.farClip = 100.0f;
    pose.aspect = 1.0f;
    // The view is applied first, then the projection, so the order of the product matters.
    return Frustum(CameraProjection(pose) * CameraView(pose));
}

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct BoxCase {
    const char* name;
    glm::vec3 min, max;
    bool inside;
};

class FrustumBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(FrustumBoxes, AcceptBoxesThatReachIntoTheViewAndRejectTheRest) {
    const BoxCase& c = GetParam();
    EXPECT_EQ(Ahead().Intersects(c.min, c.max), c.inside);
}

// At depth 10 the view reaches 10 * tan(30) = 5.77 to each side, so the box from -8 to -5 crosses
// the left edge and the one starting at 20 is outside. The box around the whole view has no corner
// inside it, so testing corners alone would wrongly reject it. The floor box has no height and
// must still count.
INSTANTIATE_TEST_SUITE_P(
    Frustum, FrustumBoxes,
    ::testing::Values(BoxCase{"InFront", {-1, -1, 9}, {1, 1, 11}, true},
                      BoxCase{"BehindTheCamera", {-1, -1, -11}, {1, 1, -9}, false},
                      BoxCase{"CloserThanTheNearPlane", {-0.1f, -0.1f, 0.2f}, {0.1f, 0.1f, 0.5f}, false},
                      BoxCase{"BeyondTheFarPlane", {-1, -1, 150}, {1, 1, 160}, false},
                      BoxCase{"OffToTheRight", {20, -1, 9}, {22, 1, 11}, false},
                      BoxCase{"StraddlingTheLeftEdge", {-8, -1, 9}, {-5, 1, 11}, true},
                      BoxCase{"AroundTheWholeView", {-500, -500, -500}, {500, 500, 500}, true},
                      BoxCase{"FlatOnTheFloorAhead", {-5, -2, 5}, {5, -2, 50}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::internal
