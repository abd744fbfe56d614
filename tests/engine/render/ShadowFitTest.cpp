/*
 * Checks how FitShadow frames a shadow map: how fine its texels are, which receivers it covers,
 * how steady it stays and when it gives no map at all. Every test starts from the match's view in
 * Field(), changes the inputs it is about and reads the optional result. Coverage is tested by
 * projecting world points through ViewProjection() and looking for them in the -1 to 1 clip cube,
 * and fineness by comparing the texel with PixelOnTheNearestReceiver.
 */
#include "engine/render/ShadowFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::internal {
namespace {

// The match's view: a portrait camera 54 m up and 49 m behind the field's middle, tipped down 55 degrees,
// over a 26 x 76 m field; the sun comes in at 50 degrees.
ShadowFitInput Field() {
    ShadowFitInput in;
    in.camera.position = {0, 54, -49};
    // A positive turn about +x tips forward from (0, 0, 1) to about (0, -0.82, 0.57), so the
    // camera looks down and along +z.
    in.camera.rotation = glm::angleAxis(glm::radians(55.0f), glm::vec3(1, 0, 0));
    in.camera.fieldOfView = 50.0f;
    in.camera.nearClip = 1.0f;
    in.camera.farClip = 200.0f;
    in.camera.aspect = 540.0f / 960.0f;
    in.screenHeight = 960;
    in.lightDirection = glm::normalize(glm::vec3(0.32f, -0.77f, 0.56f));
    in.shadowDistance = 80.0f;
    in.receiversMin = {-13, 0, -38};
    in.receiversMax = {13, 1.2f, 38};
    return in;
}

// Gives the size in metres of one screen pixel at the receiver corner nearest the camera. Nearness
// is depth along the view direction, not straight distance, because perspective scales by depth.
// For Field() the nearest corners are at y 1.2 and z -38, about 49.6 m deep, so a pixel is 2 x
// tan(25 degrees) x 49.6 / 960, or about 0.048 m.
float PixelOnTheNearestReceiver(const ShadowFitInput& in) {
    glm::vec3 forward = in.camera.rotation * glm::vec3(0, 0, 1);
    float nearest = 1e30f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the minimum or maximum on x, y and z, which visits all
        // eight corners.
        glm::vec3 c{(i & 1) ? in.receiversMax.x : in.receiversMin.x,
                    (i & 2) ? in.receiversMax.y : in.receiversMin.y,
                    (i & 4) ? in.receiversMax.z : in.receiversMin.z};
        nearest = std::min(nearest, glm::dot(c - in.camera.position, forward));
    }
    return 2.0f * std::tan(glm::radians(in.camera.fieldOfView) * 0.5f) * nearest /
           static_cast<float>(in.screenHeight);
}

TEST(ShadowFit, TexelsAreAPixelAndAHalfOnTheNearestReceiver) {
    ShadowFitInput in = Field();
    auto fit = FitShadow(in);
    ASSERT_TRUE(fit);
    float pixel = PixelOnTheNearestReceiver(in);
    // With a pixel of about 0.048 m the texel must lie between 0.072 and 0.082 m. The gap leaves
    // room for the texel to be rounded up to a step.
    EXPECT_GE(fit->texel, 1.5f * pixel);
    EXPECT_LT(fit->texel, 1.7f * pixel);
    // The field alone, not the whole view out to the shadow distance at 2048 x 2048.
    EXPECT_LT(fit->width * fit->height, 2048 * 2048 * 3 / 4);
}

TEST(ShadowFit, CoversEveryReceiverCornerWithinTheShadowDistance) {
    ShadowFitInput in = Field();
    auto fit = FitShadow(in);
    ASSERT_TRUE(fit);
    glm::vec3 forward = in.camera.rotation * glm::vec3(0, 0, 1);
    glm::mat4 toClip = fit->ViewProjection();
    int checked = 0;
    for (float x : {-13.0f, 13.0f})
        for (float z : {-38.0f, 0.0f, 20.0f}) {
            glm::vec3 p{x, 0.0f, z};
            // Points past the shadow distance need no cover. On the ground z = -38 is about 50 m
            // deep, z = 0 about 72 m and z = 20 about 84 m, so the last pair is skipped and
            // exactly four points are checked.
            if (glm::dot(p - in.camera.position, forward) > in.shadowDistance) continue;
            glm::vec4 c = toClip * glm::vec4(p, 1.0f);
            EXPECT_LE(std::abs(c.x), 1.0f) << x << ", " << z;
            EXPECT_LE(std::abs(c.y), 1.0f) << x << ", " << z;
            EXPECT_LE(std::abs(c.z), 1.0f) << x << ", " << z;
            ++checked;
        }
    EXPECT_GE(checked, 4);
}

TEST(ShadowFit, StaysOnTheSameTexelGridWhenAReceiverMovesALittle) {
    ShadowFitInput in = Field();
    auto before = FitShadow(in);
    in.receiversMax.y += 0.3f;  // a unit jumps
    in.receiversMin.x -= 0.05f;
    auto after = FitShadow(in);
    ASSERT_TRUE(before && after);
    // The raised receiver makes the nearest pixel slightly smaller, so exact equality holds only
    // if the texel size moves in steps. Edges on whole texels keep shadow borders from crawling as
    // the box changes.
    EXPECT_EQ(before->texel, after->texel);
    for (glm::vec2 corner : {after->lo, after->hi})
        for (int k = 0; k < 2; ++k) {
            float steps = corner[k] / after->texel;
            EXPECT_NEAR(steps, std::round(steps), 1e-2f) << "axis " << k;
        }
}

// The camera sees only the near half of the field; the map covers that half, not the whole field's box
// nor the whole view out to the shadow distance.
TEST(ShadowFit, CoversOnlyThePartOfTheReceiversTheCameraSees) {
    ShadowFitInput in = Field();
    in.camera.position = {0, 24, -58};
    in.camera.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
    in.shadowDistance = 60.0f;
    auto fit = FitShadow(in);
    ASSERT_TRUE(fit);
    glm::mat4 toClip = fit->ViewProjection();
    auto inside = [&](glm::vec3 p) {
        glm::vec4 c = toClip * glm::vec4(p, 1.0f);
        return std::abs(c.x) <= 1.0f && std::abs(c.y) <= 1.0f && std::abs(c.z) <= 1.0f;
    };
    EXPECT_TRUE(inside({-5, 0, -38}));
    EXPECT_TRUE(inside({5, 0, -38}));
    EXPECT_TRUE(inside({0, 0, -10}));
    EXPECT_FALSE(inside({0, 0, 30}));  // beyond the shadow distance
    // Near the area of the part in view, seen along the light.
    float seenDepth = 0.0f;
    glm::vec3 forward = in.camera.rotation * glm::vec3(0, 0, 1);
    // Depth grows with z, so the last z that passes marks the far end of the part in view: 2.5
    // here, which makes seenDepth 40.5 m. Multiplying by the light's |y| turns ground area into
    // area seen along the light.
    for (float z = -38.0f; z <= 38.0f; z += 0.5f)
        if (glm::dot(glm::vec3(0, 0, z) - in.camera.position, forward) <= in.shadowDistance)
            seenDepth = z + 38.0f;
    float seenArea = 26.0f * seenDepth * std::abs(in.lightDirection.y);
    float mapArea = (fit->hi.x - fit->lo.x) * (fit->hi.y - fit->lo.y);
    EXPECT_LT(mapArea, 1.6f * seenArea);
}

TEST(ShadowFit, TakesCoarserTexelsRatherThanGrowPastTheLargestMap) {
    ShadowFitInput in = Field();
    in.maxSize = 256;
    auto fit = FitShadow(in);
    ASSERT_TRUE(fit);
    EXPECT_LE(fit->width, 256);
    EXPECT_LE(fit->height, 256);
    // At the usual 0.07 m, 26 m of field takes some 360 texels, so a limit of 256 can be met only
    // with larger ones.
    EXPECT_GT(fit->texel, PixelOnTheNearestReceiver(in));
}

TEST(ShadowFit, IsEmptyWhenTheReceiversLieBeyondTheShadowDistance) {
    ShadowFitInput in = Field();
    in.receiversMin = {-13, 0, 300};
    in.receiversMax = {13, 1, 320};
    EXPECT_FALSE(FitShadow(in));
}

// A light parallel to the world's up axis leaves no sideways direction when its axes are built
// from up, which would turn the matrix into NaNs.
TEST(ShadowFit, WorksForALightStraightDown) {
    ShadowFitInput in = Field();
    in.lightDirection = {0, -1, 0};
    auto fit = FitShadow(in);
    ASSERT_TRUE(fit);
    glm::vec4 c = fit->ViewProjection() * glm::vec4(0, 0, 0, 1);
    EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z));
    EXPECT_LE(std::abs(c.x), 1.0f);
    EXPECT_LE(std::abs(c.y), 1.0f);
}

}  // namespace
}  // namespace engine::internal
