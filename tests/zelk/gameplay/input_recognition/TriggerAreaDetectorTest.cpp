/*
 * Feeds pointer frames to a screen area that keeps one static flag, telling whether a held pointer
 * is on it, and to a drag reporter that can be limited to that area. The first tests read the flag
 * directly; the later ones compare the reporter's events as text. The order within a frame
 * matters: the area updates its flag after the reporter has looked at it, so the reporter reacts
 * to entering or leaving one step later.
 */
#include "zelk/gameplay/input_recognition/TriggerAreaDetector.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "zelk/fixtures/DragInput.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ZELK::TriggerAreaDetector;

namespace {
// A trigger area over the bottom 800 pixels of the screen.
class TriggerArea : public DragInput {
protected:
    void SetUp() override {
        DragInput::SetUp();
        auto* canvasObject = GameObject::Create("UI");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>()->referenceResolution = {1080, 1920};
        auto* areaObject = GameObject::Create("Area", &canvasObject->transform());
        auto* rect = areaObject->AddComponent<RectTransform>();
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        // The canvas centre is at y = 960, so the area's centre is at 960 - 560 = 400 and its 800
        // pixels reach from 0 to 800.
        rect->SetAnchoredPosition({0, -560});
        rect->SetSizeDelta({1080, 800});
        areaObject->AddComponent<Image>();
        area = areaObject->AddComponent<TriggerAreaDetector>();
    }
    static constexpr float kInY = 300, kOutY = 1500;
    TriggerAreaDetector* area = nullptr;
};
}  // namespace

// The flag needs both a held pointer and a position on the area. Where the press began does not
// matter: sliding in while held sets it, and sliding out clears it.
TEST_F(TriggerArea, TheFlagFollowsPressesOnAndEnteringWhileHeld) {
    struct Step {
        float y;
        bool held;
        bool pressedOn;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"press on the area, release on it", {{kInY, true, true}, {kInY, true, true}, {kInY, false, false}}},
        {"press on the area, leave it", {{kInY, true, true}, {kOutY, true, false}, {kInY, true, true}}},
        {"press outside, enter while held", {{kOutY, true, false}, {kOutY, true, false}, {kInY, true, true}}},
        {"pass over the area without a press", {{kOutY, false, false}, {kInY, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is static and the pointer keeps its state between cases, so each case starts
        // from a released pointer outside the area.
        Release(540, kOutY);
        Release(540, kOutY);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            Frame({540, c.steps[i].y}, c.steps[i].held);
            EXPECT_EQ(TriggerAreaDetector::pressedOn(), c.steps[i].pressedOn) << "step " << i;
        }
    }
}

TEST_F(TriggerArea, DisablingOrWakingADetectorClearsTheFlag) {
    Hold(540, kInY);
    ASSERT_TRUE(TriggerAreaDetector::pressedOn());
    area->SetEnabled(false);
    EXPECT_FALSE(TriggerAreaDetector::pressedOn());
    area->SetEnabled(true);
    // The pointer was held throughout. Moving it out and back in gives the enabled detector a
    // fresh entry, which sets the flag again.
    Hold(540, kOutY);
    Hold(540, kInY);
    ASSERT_TRUE(TriggerAreaDetector::pressedOn());
    // This detector is on another object without a rectangle, yet waking it clears the flag,
    // because all detectors share it.
    GameObject::Create("Second")->AddComponent<TriggerAreaDetector>();
    EXPECT_FALSE(TriggerAreaDetector::pressedOn());
}

TEST_F(TriggerArea, APressOutsideTheAreaProducesNothing) {
    NewReporter()->limitToTriggerAreaOnly = true;
    Frames(1);
    // Whatever was reported during the setup frame is dropped, so the list covers the press alone.
    heard.clear();
    for (float x : {100.0f, 200.0f, 400.0f}) Hold(x, kOutY);
    Release(400, kOutY);
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(TriggerArea, ADragThatLeavesTheAreaEnds) {
    NewReporter()->limitToTriggerAreaOnly = true;
    Frames(1);
    // The area hears the press after the physics step, so the drag begins one step later.
    EXPECT_THAT(Heard({100, kInY}, true), IsEmpty());
    EXPECT_THAT(Heard({100, kInY}, true), IsEmpty());
    // The pointer has moved 40 pixels, enough for a drag; the start is reported at the press
    // point, not at 140. The next delta counts from 140, the next total from 100.
    EXPECT_THAT(Heard({140, kInY}, true), ElementsAre("start(100,300)"));
    EXPECT_THAT(Heard({150, kInY}, true), ElementsAre("total(50,0)", "delta(10,0)"));
    // The pointer has already left, but the reporter still sees the flag from the step before and
    // reports the move. The end follows in the next frame, at that frame's position.
    EXPECT_THAT(Heard({150, kOutY}, true), ElementsAre("total(50,1200)", "delta(0,1200)"));
    EXPECT_THAT(Heard({160, kOutY}, true), ElementsAre("end(160,1500)"));
    EXPECT_THAT(Heard({170, kOutY}, true), IsEmpty());
    EXPECT_THAT(Heard({170, kOutY}, false), IsEmpty());
}

TEST_F(TriggerArea, AnUnconfirmedPressThatLeavesTheAreaIsATap) {
    NewReporter()->limitToTriggerAreaOnly = true;
    Frames(1);
    Hold(100, 790);  // the area's top edge is at 800
    Hold(100, 790);
    EXPECT_THAT(Heard({100, 805}, true), IsEmpty()) << "15 pixels: not a drag yet";
    // The area was left at 805, and the reporter notices now. With no drag begun, the press closes
    // as a tap at the current position, although the pointer is still held.
    EXPECT_THAT(Heard({100, 806}, true), ElementsAre("tap(100,806)"));
}
