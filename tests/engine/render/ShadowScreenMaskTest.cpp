#include "engine/render/ShadowScreenMask.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include "engine/render/CameraMath.h"
#include "engine/render/ShadowFit.h"

namespace engine::internal {
namespace {

// A camera 20 m above level ground looking straight down at a 540 x 960 screen (a metre is about
// 41 pixels there, the screen's right is world +x); the ground is the lowest receiver.
class ShadowMasking : public ::testing::Test {
protected:
    void Reset(glm::vec3 lightDirection) {
        CameraPose pose;
        pose.position = {0, 20, 0};
        pose.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
        pose.fieldOfView = 60.0f;
        pose.nearClip = 0.5f;
        pose.farClip = 100.0f;
        pose.aspect = 540.0f / 960.0f;
        glm::vec3 z = -glm::normalize(lightDirection);
        glm::vec3 x = glm::normalize(glm::cross(glm::vec3(0, 0, 1), z));
        ShadowFit fit;
        fit.lightRotation = glm::transpose(glm::mat3(x, glm::cross(z, x), z));
        fit.texel = 0.05f;
        mask_.Reset(540, 960, CameraProjection(pose) * CameraView(pose), fit, 0.0f);
    }
    int MarkedCells() const {
        int n = 0;
        for (int r = 0; r < mask_.rows(); ++r)
            for (int c = 0; c < mask_.columns(); ++c) n += mask_.Marked(c, r);
        return n;
    }
    ShadowScreenMask mask_;
};

TEST_F(ShadowMasking, MarksOnlyTheCellsUnderACastersShadow) {
    Reset({0, -1, 0});
    EXPECT_EQ(MarkedCells(), 0);
    mask_.AddCaster({-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f});  // about 45 pixels round the screen's centre
    EXPECT_TRUE(mask_.Marked(270 / 64, 480 / 64));
    EXPECT_LE(MarkedCells(), 4);
}

TEST_F(ShadowMasking, SweepsTheShadowAlongASlantedLightDownToTheLowestReceiver) {
    Reset({1, -1, 0});
    // A pole 4 m high throws its shadow 4 m along +x: about 170 pixels right of the centre.
    mask_.AddCaster({-0.25f, 0, -0.25f}, {0.25f, 4, 0.25f});
    const int row = 480 / 64;
    EXPECT_TRUE(mask_.Marked(270 / 64, row));
    EXPECT_TRUE(mask_.Marked(440 / 64, row));
    EXPECT_FALSE(mask_.Marked(100 / 64, row));
    EXPECT_FALSE(mask_.Marked(270 / 64, row + 3));
}

TEST_F(ShadowMasking, MarksEveryCellWhenTheShadowCannotBeBounded) {
    Reset({0, -1, 0});
    mask_.AddCaster({-1, 19, -1}, {1, 21, 1});  // round the camera, partly behind it
    EXPECT_EQ(MarkedCells(), mask_.columns() * mask_.rows());
    Reset({1, -0.01f, 0});  // a light almost level throws shadows without end
    EXPECT_EQ(MarkedCells(), mask_.columns() * mask_.rows());
}

TEST_F(ShadowMasking, TellsTheShareOfTheScreenABoxCovers) {
    Reset({0, -1, 0});
    EXPECT_FLOAT_EQ(mask_.ScreenShare({-100, 0, -100}, {100, 0, 100}), 1.0f);
    EXPECT_NEAR(mask_.ScreenShare({-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}), 41.6f * 41.6f / (540 * 960), 0.001f);
    EXPECT_EQ(mask_.ScreenShare({50, 0, 50}, {60, 0, 60}), 0.0f);
}

}  // namespace
}  // namespace engine::internal
