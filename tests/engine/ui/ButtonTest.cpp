/*
 * Feeds pointer frames to a Button on a centred Image and checks when onClick is raised and which
 * tint the target graphic gets. A frame gives a position and whether the pointer is held, so a
 * click takes a held frame followed by a released one, both over the button. The fixture counts
 * clicks through a listener on onClick, and the tests read the tint back from the image after each
 * frame.
 */
#include <gmock/gmock.h>

#include "engine/ui/Button.h"
#include "engine/ui/UiTest.h"

using namespace engine;

class ButtonClicks : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("UI");
        // Centred at one pixel per unit, this covers x 390 to 690 and y 910 to 1010 on screen, so
        // {10, 10} is well outside.
        image = MakeImage("Play", *canvas, {0, 0}, {300, 100});
        button = image->gameObject().AddComponent<Button>();
        button->onClick.Add([this] { ++clicks; });
    }
    static Vector2 Centre() { return {540, 960}; }
    Canvas* canvas = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonClicks, PressAndReleaseOverTheButtonRaisesOnClickOnce) {
    PointerFrame(Centre(), true);
    EXPECT_EQ(clicks, 0);
    PointerFrame(Centre(), false);
    EXPECT_EQ(clicks, 1);
    // Another released frame has no press left to finish, so the count stays at 1.
    PointerFrame(Centre(), false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonClicks, ReleasingOutsideTheButtonDoesNotClick) {
    PointerFrame(Centre(), true);
    PointerFrame({10, 10}, true);
    PointerFrame({10, 10}, false);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonClicks, PressedTintShowsOnTheTargetImageWhileHeldOverIt) {
    image->color = Color(1, 0, 0, 1);
    PointerFrame(Centre(), true);
    EXPECT_EQ(image->tint(), button->pressedColor);
    // The drawn colour is the image's own colour times the tint: red is 1 x 0.784, and green and
    // blue stay 0.
    EXPECT_EQ(image->drawColor(), Color(0.784f, 0, 0, 1));
    EXPECT_EQ(image->color, Color(1, 0, 0, 1)) << "the tint does not change the image's own colour";
    PointerFrame({10, 10}, true);
    EXPECT_EQ(image->tint(), button->normalColor) << "dragged off while held";
    PointerFrame(Centre(), true);
    EXPECT_EQ(image->tint(), button->pressedColor) << "back over it, still held";
    PointerFrame(Centre(), false);
    EXPECT_EQ(image->tint(), button->normalColor);
}

TEST_F(ButtonClicks, ANonInteractableButtonNeitherClicksNorTintsPressed) {
    button->interactable = false;
    // The flag alone is not enough here: a frame has to run before the disabled tint is read.
    Frames(1);
    EXPECT_EQ(image->tint(), button->disabledColor);
    PointerFrame(Centre(), true);
    EXPECT_EQ(image->tint(), button->disabledColor);
    PointerFrame(Centre(), false);
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    PointerFrame(Centre(), true);
    PointerFrame(Centre(), false);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->tint(), button->normalColor);
}

TEST_F(ButtonClicks, AnExplicitTargetGraphicIsTintedInsteadOfTheOwnImage) {
    // Lies 300 units above the press point, so it can get the pressed tint through targetGraphic
    // but not by being hit.
    Image* frame = MakeImage("Frame", *canvas, {0, 300}, {10, 10});
    button->targetGraphic = frame;
    PointerFrame(Centre(), true);
    EXPECT_EQ(frame->tint(), button->pressedColor);
    EXPECT_EQ(image->tint(), Color::white());
}

TEST_F(ButtonClicks, ADisabledButtonComponentIgnoresClicks) {
    button->SetEnabled(false);
    PointerFrame(Centre(), true);
    PointerFrame(Centre(), false);
    EXPECT_EQ(clicks, 0);
}
