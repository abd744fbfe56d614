/*
 * Checks that a billboard copies the rotation of the camera registered through `CamKeep`, and
 * keeps its own while there is none. The same board goes through both states, so it must pick up a
 * camera that appears after it woke.
 */
#include "zelk/gameplay/basic/CamBillBoarder.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/camera/CamKeep.h"

using namespace engine;
using ZELK::CamBillBoarder;
using ZELK::CamKeep;

namespace {
class Billboarding : public EngineTest {};
}  // namespace

TEST_F(Billboarding, ABillboardTakesTheMainCamerasRotationAfterItMoves) {
    auto* board = GameObject::Create("Board")->AddComponent<CamBillBoarder>();
    Frames(1);
    EXPECT_EQ(board->transform().rotation(), Quaternion::identity());
    // `CamKeep::main()` logs an error when no camera is registered, so this also shows that the
    // board doesn't report the absence that way.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << "no camera is not an error here";
    auto* cameraObject = GameObject::Create("Camera");
    cameraObject->AddComponent<Camera>();
    cameraObject->AddComponent<CamKeep>();
    cameraObject->transform().SetEulerAngles({30, 45, 0});
    Frames(1);
    // Compares the angle between the two rotations, which leaves room for rounding.
    EXPECT_LT(Quaternion::Angle(board->transform().rotation(), cameraObject->transform().rotation()), 0.01f);
}
