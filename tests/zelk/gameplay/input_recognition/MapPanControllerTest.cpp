/*
 * Pans a rig by drag deltas and checks the motion in numbers. A delta that arrives while the press
 * is on the trigger area adds to a velocity; frames then shrink that velocity, add it to an
 * offset, clamp the offset and place the rig along its own right and forward axes. Most tests send
 * the deltas directly so that the sums stay exact, and one uses real pointer input.
 */
#include "zelk/gameplay/input_recognition/MapPanController.h"

#include <gtest/gtest.h>

#include "zelk/fixtures/PointerScene.h"
#include "zelk/gameplay/input_recognition/DragReporter.h"

using namespace engine;
using ZELK::DragReporter;
using ZELK::MapPanController;

namespace {
// A rig turned 90 degrees about y (forward is +x, right is -z), panned at 100 frames per second on
// a 900 x 1800 screen, so deltas count one to one.
class MapPan : public PointerScene {
protected:
    void SetUp() override {
        // Frame time and screen size go in before the base set-up, which builds the scene with
        // them.
        frameStep = 0.01;
        screenWidth = 900;
        screenHeight = 1800;
        PointerScene::SetUp();
        rig = GameObject::Create("Rig");
        rig->transform().SetLocalPosition({0, 7, 0});
        rig->transform().SetLocalEulerAngles({0, 90, 0});
        reporter = GameObject::Create("Drag")->AddComponent<DragReporter>();
        pan = GameObject::Create("Pan")->AddComponent<MapPanController>();
        pan->dragReporter = reporter;
        pan->dragTarget = &rig->transform();
        pan->dragMult = {1, 2};
        pan->positionRange = {5, 5};
        pan->maxSpeed = 100;
        pan->onPanApplied.Add([this] { ++applied; });
        // Lets both components start before a test holds the pointer or sends a delta.
        Frames(1);
    }
    GameObject* rig = nullptr;
    DragReporter* reporter = nullptr;
    MapPanController* pan = nullptr;
    int applied = 0;
};
}  // namespace

TEST_F(MapPan, DeltasPushAVelocityThatDecaysAndStopsInPlace) {
    Hold(100, 200);  // on the trigger area: the flag is set
    reporter->onDrag_delta.Invoke({10, 5});
    // The multiplier {1, 2} turns (10, 5) into (10, 10). It is applied as the delta arrives, so
    // changing it on the next line leaves this velocity as it is.
    EXPECT_EQ(pan->velocity(), Vector2(10, 10));
    pan->dragMult = {1, 1};
    Frames(1);
    // Each frame keeps 1 - 0.01 x 10 = 0.9 of the velocity, then moves by it.
    EXPECT_FLOAT_EQ(pan->velocity().x, 9);
    EXPECT_FLOAT_EQ(pan->offset().x, 0.09f);
    Frames(1);
    EXPECT_FLOAT_EQ(pan->velocity().x, 8.1f);
    EXPECT_FLOAT_EQ(pan->offset().x, 0.09f + 0.081f);
    Frames(400);
    EXPECT_NEAR(pan->offset().x, 0.9f, 1e-4f) << "the sum of 9 x 0.9^n / 100";
    EXPECT_NEAR(pan->offset().y, 0.9f, 1e-4f);
    // The offset's y runs along forward and its x along right, so the rig moves by +0.9 in x and
    // -0.9 in z.
    Vector3 p = rig->transform().localPosition();
    EXPECT_NEAR(p.x, 0.9f, 1e-4f) << "forward is +x";
    EXPECT_NEAR(p.z, -0.9f, 1e-4f) << "right is -z";
    EXPECT_FLOAT_EQ(p.y, 7) << "the rig keeps its height";
    EXPECT_GT(applied, 400);
}

TEST_F(MapPan, TheVelocityIsCappedAndTheOffsetClamped) {
    Hold(100, 200);
    reporter->onDrag_delta.Invoke({300, 400});
    EXPECT_FLOAT_EQ(pan->velocity().magnitude(), 100);
    // At full speed x gains about 0.3 a frame, so 50 frames would carry it well past the limit of
    // 5. The delta is repeated to make up for the decay.
    for (int i = 0; i < 50; ++i) {
        reporter->onDrag_delta.Invoke({300, 400});
        Hold(100, 200);
    }
    EXPECT_FLOAT_EQ(pan->offset().x, 5);
    EXPECT_FLOAT_EQ(pan->offset().y, 5);
}

TEST_F(MapPan, DeltasOffTheTriggerAreaLeaveThePanAlone) {
    Hold(100, kOutY);
    // The delta is sent exactly as in the other tests; what differs is where the press began, and
    // that alone keeps it from counting.
    reporter->onDrag_delta.Invoke({10, 5});
    Frames(5);
    EXPECT_EQ(pan->velocity(), Vector2());
    EXPECT_EQ(pan->offset(), Vector2());
}

TEST_F(MapPan, ARealDragPansTheRig) {
    // Here the reporter works out the deltas from the pointer. The pointer keeps to y = 200, so
    // the other axis must stay at exactly 0.
    for (float x = 100; x <= 300; x += 20) Hold(x, 200);
    EXPECT_GT(pan->offset().x, 0);
    EXPECT_FLOAT_EQ(pan->offset().y, 0);
}

TEST_F(MapPan, FocusAppliesTheClampedOffsetAtOnce) {
    // The frame run during set-up may already have counted, so the count starts afresh.
    applied = 0;
    pan->Focus({-2, 9});
    // 9 is cut to the range limit of 5. No frame runs in between, so Focus itself must place the
    // rig: 5 along forward, and -2 along right, which is +2 in z.
    EXPECT_EQ(pan->offset(), Vector2(-2, 5));
    EXPECT_EQ(applied, 1);
    Vector3 p = rig->transform().localPosition();
    EXPECT_NEAR(p.x, 5, 1e-5f);
    EXPECT_NEAR(p.z, 2, 1e-5f);
}
