/*
 * Drives a UI element that turns a held finger into an aiming point, frame by frame, and checks
 * the point, the marker, the press flag and the hold bar. The element follows the finger, its
 * child marker sits a fixed distance above it, and the marker's screen position becomes the target
 * point. Holding long enough inside the trigger area sets the press flag. The point, the flag and
 * the enabled state are static, so the tests read them from the class while the marker and bar are
 * checked through the objects built by the fixture.
 */
#include "zelk/gameplay/input_recognition/TouchPointToActionPointConverter.h"

#include <gtest/gtest.h>

#include <vector>

#include "zelk/assets/ui/scripts/BarUI.h"
#include "zelk/fixtures/PointerScene.h"
#include "zelk/game_type_management/BuildSpecManager.h"

using namespace engine;
using ZELK::BarUI;
using ZELK::BuildSpecManager;
using Converter = ZELK::TouchPointToActionPointConverter;

namespace {
// A converter element at the canvas centre, its marker as a child, and a hold progress bar.
class ActionPoint : public PointerScene {
protected:
    // The fields are filled after the component has been added, so the tests run one frame before
    // they rely on the starting point.
    Converter* NewConverter(float maxSpeed = 320) {
        auto* element = GameObject::Create("Converter", canvas);
        element->AddComponent<RectTransform>()->SetSizeDelta({10, 10});
        auto* marker = GameObject::Create("Pointer", &element->transform());
        auto* markerRect = marker->AddComponent<RectTransform>();
        auto* barObject = GameObject::Create("HoldBar", canvas);
        barObject->AddComponent<RectTransform>();
        auto* fill = GameObject::Create("Fill", &barObject->transform());
        fill->AddComponent<RectTransform>();
        auto* fillImage = fill->AddComponent<Image>();
        bar = barObject->AddComponent<BarUI>();
        bar->barImage = fillImage;
        bar->rootObject = barObject;
        auto* c = element->AddComponent<Converter>();
        c->pointer = markerRect;
        c->maxSpeedLimit = maxSpeed;
        c->activationProgressBar = bar;
        c->initialMousePosition = {0.25f, 0.75f};
        return c;
    }
    BarUI* bar = nullptr;
};
}  // namespace

TEST_F(ActionPoint, StartsAtTheInitialPointWithTheMarkerHidden) {
    Converter* c = NewConverter();
    Frames(1);
    // The initial position is a fraction of the screen: 0.25 * 1080 = 270 and 0.75 * 1920 = 1440.
    EXPECT_EQ(Converter::targetMousePos, Vector2(270, 1440));
    EXPECT_FALSE(c->pointer->gameObject().activeSelf());
    EXPECT_EQ(c->pointer->anchoredPosition(), Vector2(0, 0.18f * 1920));
    EXPECT_FALSE(Converter::isPressed);
}

TEST_F(ActionPoint, OnThePressTheMarkerJumpsUnderTheFingerAndRidesAboveIt) {
    Converter* c = NewConverter();
    Frames(1);
    Hold(300, kInY);
    // 0.18 of a 1920 reference on a 1920-pixel screen: 345.6 pixels above the finger.
    EXPECT_FLOAT_EQ(Converter::targetMousePos.x, 300);
    EXPECT_FLOAT_EQ(Converter::targetMousePos.y, kInY + 345.6f);
    EXPECT_TRUE(c->pointer->gameObject().activeSelf());
    Release(300, kInY);
    EXPECT_FALSE(c->pointer->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Converter::targetMousePos.y, kInY + 345.6f) << "the point keeps its last value";
}

TEST_F(ActionPoint, AfterThePressTheElementTrailsTheFingerAtTheSpeedLimit) {
    NewConverter(320);  // 10 canvas units in a frame of 1/32 s
    Frames(1);
    Hold(300, kInY);
    Hold(400, kInY);
    // The first held frame put the element at 300 without a speed limit. The finger is now 100
    // away, so the element covers 10 per frame: 310, then 320.
    EXPECT_FLOAT_EQ(Converter::targetMousePos.x, 310);
    Hold(400, kInY);
    EXPECT_FLOAT_EQ(Converter::targetMousePos.x, 320);
    Hold(325, kInY);
    EXPECT_FLOAT_EQ(Converter::targetMousePos.x, 325) << "within one step it lands on the finger";
}

TEST_F(ActionPoint, HoldingPastTheDelayPressesAndTheBarFillsThenHides) {
    Converter* c = NewConverter();
    Frames(1);
    std::vector<bool> pressed;
    for (int frame = 1; frame <= 17; ++frame) {
        Hold(300, kInY);
        pressed.push_back(Converter::isPressed);
        if (frame == 8) {
            EXPECT_TRUE(bar->IsActivated);
            // Eight frames of 1/32 s are 0.25 s, half of the 0.5 s delay, hence 50 percent.
            EXPECT_FLOAT_EQ(bar->valueTarget, 50);
        }
    }
    // 16 frames make exactly 0.5 s, which is not yet past the delay.
    EXPECT_FALSE(pressed[15]);
    // The vector counts from zero, so entry 16 is frame 17, at 0.53125 s the first one past the
    // delay.
    EXPECT_TRUE(pressed[16]);
    // The elapsed share would be about 106 percent here; the bar's target stops at 100.
    EXPECT_FLOAT_EQ(bar->valueTarget, 100);
    EXPECT_TRUE(bar->IsActivated);
    for (int frame = 18; frame <= 32; ++frame) Hold(300, kInY);
    // 32 frames make exactly 1.0 s. The limit is inclusive, so the bar goes away one frame later.
    EXPECT_FLOAT_EQ(c->inputTimer, 1.0f);
    EXPECT_TRUE(bar->IsActivated) << "shown up to one second";
    Hold(300, kInY);
    EXPECT_FALSE(bar->IsActivated);
    Release(300, kInY);
    EXPECT_FALSE(Converter::isPressed) << "drops in the first frame without input";
}

TEST_F(ActionPoint, APressOutsideTheTriggerAreaDoesNothing) {
    Converter* c = NewConverter();
    Frames(1);
    // Twenty frames are 0.625 s, long enough for a press inside the area, so the position alone
    // prevents it.
    for (int i = 0; i < 20; ++i) Hold(300, kOutY);
    EXPECT_FALSE(Converter::isPressed);
    EXPECT_EQ(Converter::targetMousePos, Vector2(270, 1440));
    EXPECT_FALSE(c->pointer->gameObject().activeSelf());
    EXPECT_FALSE(bar->IsActivated);
}

TEST_F(ActionPoint, DisabledInputHidesEverythingAndAnnouncesOnlyChanges) {
    Converter* c = NewConverter();
    std::vector<bool> heard;
    Converter::onInputStateChanged.Add([&](bool enabled) { heard.push_back(enabled); });
    Frames(1);
    // Input is already enabled, so this call changes nothing and is not announced. Of the two
    // calls that follow, the first alone is heard.
    Converter::SetInputEnabled(true);
    Converter::SetInputEnabled(false);
    Converter::SetInputEnabled(false);
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_TRUE(Converter::inputDisabled());
    for (int i = 0; i < 20; ++i) Hold(300, kInY);
    EXPECT_FALSE(Converter::isPressed);
    EXPECT_FALSE(c->pointer->gameObject().activeSelf());
    EXPECT_FALSE(bar->IsActivated);
    // Twenty held frames inside the area leave the point where it started, so disabling also stops
    // the element from following.
    EXPECT_EQ(Converter::targetMousePos, Vector2(270, 1440));
    Converter::SetInputEnabled(true);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

namespace {
class CreativeActionPoint : public ActionPoint {
protected:
    void SetUp() override {
        screenHeight = 1350;  // the creative screen
        ActionPoint::SetUp();
        // The build object exists before a test creates its converter, whose shorter delay is
        // already in place when NewConverter returns.
        GameObject::Create("Build")->AddComponent<BuildSpecManager>()->buildType =
            BuildSpecManager::BuildType::CREATIVE_0;
    }
};
}  // namespace

TEST_F(CreativeActionPoint, ACreativeBuildPressesAfterAQuarterSecondWithTheMarkerHidden) {
    Converter* c = NewConverter();
    ASSERT_TRUE(BuildSpecManager::isCreative());
    EXPECT_FLOAT_EQ(c->activationDelay, 0.25f);
    Frames(1);
    // Eight frames make exactly 0.25 s, which is not yet past the shorter delay; the ninth
    // presses.
    for (int i = 0; i < 8; ++i) Hold(300, 200);
    EXPECT_FALSE(Converter::isPressed);
    Hold(300, 200);
    EXPECT_TRUE(Converter::isPressed);
    EXPECT_FALSE(c->pointer->gameObject().activeSelf());
    EXPECT_FALSE(bar->IsActivated);
}
