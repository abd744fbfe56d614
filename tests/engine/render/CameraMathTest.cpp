/*
 * Checks the projection math that turns a camera pose into screen points, rays and clip depth,
 * with no engine running. Most tests start from a pose at the origin looking along +z, where
 * answers can be worked out by hand. A tilted, moved pose then covers the general case by round
 * trips, so no expected pixel has to be computed there.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/CameraMath.h"

namespace engine::internal {
namespace {

// Half of this is the screen centre, (270, 480), which the expected values below rely on.
const glm::vec2 kScreen{540, 960};

CameraPose Straight() {
    CameraPose p;
    p.fieldOfView = 60.0f;
    p.aspect = kScreen.x / kScreen.y;
    return p;
}

CameraPose Tilted() {
    CameraPose p = Straight();
    p.position = {2.0f, 15.0f, -30.0f};
    // The look direction must be unit length, and it must not be parallel to the up vector, or the
    // rotation is undefined.
    p.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(-0.1f, -0.8f, 0.6f)), glm::vec3(0, 1, 0));
    return p;
}

TEST(CameraMath, APointAheadLandsInTheMiddleAtItsDistance) {
    glm::vec3 s = WorldToScreen(Straight(), kScreen, {0, 0, 7});
    EXPECT_NEAR(s.x, 270.0f, 1e-3f);
    EXPECT_NEAR(s.y, 480.0f, 1e-3f);
    EXPECT_NEAR(s.z, 7.0f, 1e-4f);
}

TEST(CameraMath, PlusXIsRightAndPlusYIsUpOnScreen) {
    EXPECT_GT(WorldToScreen(Straight(), kScreen, {1, 0, 5}).x, 270.0f);
    EXPECT_GT(WorldToScreen(Straight(), kScreen, {0, 1, 5}).y, 480.0f);
}

TEST(CameraMath, TheTopOfTheFieldOfViewIsTheTopOfTheScreen) {
    // The field of view is the full vertical angle, so half of it, 30 degrees, gives h = 0.577 *
    // 10 = 5.77 at depth 10.
    float h = std::tan(glm::radians(30.0f)) * 10.0f;
    EXPECT_NEAR(WorldToScreen(Straight(), kScreen, {0, h, 10}).y, kScreen.y, 1e-2f);
}

TEST(CameraMath, ScreenToWorldUndoesWorldToScreen) {
    CameraPose p = Tilted();
    for (glm::vec3 w : {glm::vec3(0, 0, 0), glm::vec3(5, 1, 10), glm::vec3(-8, 0, 25)}) {
        // The z from WorldToScreen is the depth that ScreenToWorld needs to pick one point along
        // the pixel's ray.
        glm::vec3 back = ScreenToWorld(p, kScreen, WorldToScreen(p, kScreen, w));
        EXPECT_NEAR(glm::distance(back, w), 0.0f, 1e-3f);
    }
}

TEST(CameraMath, ARayThroughAPixelPassesThroughWhatIsDrawnThere) {
    CameraPose p = Tilted();
    glm::vec3 target{3, 0, 4};
    glm::vec3 s = WorldToScreen(p, kScreen, target);
    CameraRay ray = ScreenPointToRay(p, kScreen, {s.x, s.y});
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    glm::vec3 toTarget = target - ray.origin;
    // With a unit direction, the cross product's length is the target's distance from the ray's
    // line. The dot product then rules out a target behind the origin.
    EXPECT_NEAR(glm::length(glm::cross(toTarget, ray.direction)), 0.0f, 1e-3f);
    EXPECT_GT(glm::dot(toTarget, ray.direction), 0.0f);
    // It starts on the near plane.
    glm::vec3 forward = p.rotation * glm::vec3(0, 0, 1);
    // Measured along forward, not along the ray, because an off-centre ray travels further than
    // nearClip to reach that plane.
    EXPECT_NEAR(glm::dot(ray.origin - p.position, forward), p.nearClip, 1e-4f);
}

TEST(CameraMath, ProjectionMapsNearAndFarToTheDepthRange) {
    CameraPose p = Straight();
    p.nearClip = 0.5f;
    p.farClip = 100.0f;
    glm::mat4 proj = CameraProjection(p);
    glm::vec4 n = proj * glm::vec4(0, 0, 0.5f, 1), f = proj * glm::vec4(0, 0, 100.0f, 1);
    // Depth is only meaningful after dividing by w; the range here is -1 to 1.
    EXPECT_NEAR(n.z / n.w, -1.0f, 1e-4f);
    EXPECT_NEAR(f.z / f.w, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::internal
