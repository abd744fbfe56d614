/*
 * Moves a pointer over overlapping UI elements and checks which object hears which event, and in
 * what order. Each PointerFrame gives the event system a position and a held state; it picks the
 * topmost graphic there and calls the handlers on that object or its parents. PointerProbe and
 * ClickOnly append what they hear to one shared list, so the order across objects can be compared
 * too. A test that clicks twice either clears the list in between or expects the exit events left
 * over from the first position.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UiService.h"
#include "engine/ui/UiTest.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
// One list for all probes, built on first use. It outlives a single test, which is why SetUp
// clears it.
std::vector<std::string>& Heard() {
    static std::vector<std::string> lines;
    return lines;
}

// Notes "<object>.<event>" for every pointer event it hears.
class PointerProbe : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerClickHandler {
public:
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void Note(const char* what, const PointerEventData& e) {
        Heard().push_back(gameObject().name + "." + what);
        // Keeps a copy, so a test can read the data of the latest event after the frame has ended.
        last = e;
    }
    PointerEventData last;
};

// Hears only clicks.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { Heard().push_back(gameObject().name + ".click"); }
};
}  // namespace

class PointerEvents : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Heard().clear();
        // Reference height 1920: one pixel per canvas unit, canvas centre at (540, 960).
        canvas = MakeCanvas("UI");
    }
    PointerProbe* Element(const std::string& name, Component& parent, Vector2 position, Vector2 size) {
        Image* image = MakeImage(name, parent, position, size);
        return image->gameObject().AddComponent<PointerProbe>();
    }
    static Vector2 Screen(float x, float y) { return {540 + x, 960 + y}; }
    // Two frames at one place. The first also moves the pointer there, so exit and enter events
    // come before the down.
    void Click(Vector2 at) {
        PointerFrame(at, true);
        PointerFrame(at, false);
    }
    Canvas* canvas = nullptr;
};

TEST_F(PointerEvents, TheTopMostElementTakesThePressAndTheOneBelowHearsNothing) {
    Element("Below", *canvas, {0, 0}, {200, 200});
    Element("Above", *canvas, {50, 0}, {200, 200});  // a later sibling is drawn over the earlier one
    // Above spans x -50 to 150 and Below -100 to 100, so 60 lies in both and the drawing order
    // decides.
    Click(Screen(60, 0));
    EXPECT_THAT(Heard(), ElementsAre("Above.enter", "Above.down", "Above.up", "Above.click"));
    Heard().clear();
    // The pointer still rests on Above from the first click, so its exit comes before anything on
    // Below.
    Click(Screen(-90, 0));  // only the lower element is there
    EXPECT_THAT(Heard(), ElementsAre("Above.exit", "Below.enter", "Below.down", "Below.up", "Below.click"));
}

TEST_F(PointerEvents, AChildIsOverItsParentAndALaterSiblingOfTheParentIsOverBoth) {
    PointerProbe* parent = Element("Parent", *canvas, {0, 0}, {200, 200});
    Element("Child", *parent, {0, 0}, {100, 100});
    Element("Sibling", *canvas, {0, 0}, {50, 50});
    Click(Screen(0, 0));
    // 30 is outside Sibling (25 to each side) but inside Child (50 to each side). Sibling was not
    // under Parent, so both Child and Parent are entered now, the inner one first.
    Click(Screen(30, 0));  // the parent is entered along with its child, and stays entered after it
    // 70 is past Child but still within Parent's 100, so Child exits and Parent gets the press
    // without a second enter.
    Click(Screen(70, 0));
    EXPECT_THAT(Heard(),
                ElementsAre("Sibling.enter", "Sibling.down", "Sibling.up", "Sibling.click", "Sibling.exit",
                            "Child.enter", "Parent.enter", "Child.down", "Child.up", "Child.click",
                            "Child.exit", "Parent.down", "Parent.up", "Parent.click"));
}

TEST_F(PointerEvents, AGraphicThatIsNoRaycastTargetLetsThePointerThrough) {
    Element("Below", *canvas, {0, 0}, {200, 200});
    PointerProbe* above = Element("Above", *canvas, {0, 0}, {200, 200});
    above->GetComponent<Image>()->raycastTarget = false;
    Click(Screen(0, 0));
    EXPECT_THAT(Heard(), ElementsAre("Below.enter", "Below.down", "Below.up", "Below.click"));
}

TEST_F(PointerEvents, AnElementWithoutHandlersStillBlocksTheOneBelow) {
    Element("Below", *canvas, {0, 0}, {200, 200});
    // Cover has no handler and neither has the canvas above it, so the event ends there; it is not
    // offered to a sibling underneath.
    MakeImage("Cover", *canvas, {0, 0}, {200, 200});
    Click(Screen(0, 0));
    EXPECT_THAT(Heard(), IsEmpty());
}

TEST_F(PointerEvents, AHigherSortingOrderWinsOverHierarchyOrder) {
    Canvas* front = MakeCanvas("Front", {1080, 1920}, 5);
    Element("OnFront", *front, {0, 0}, {200, 200});
    Canvas* back = MakeCanvas("Back", {1080, 1920}, 0);  // later in the hierarchy, but sorted below
    Element("OnBack", *back, {0, 0}, {200, 200});
    Click(Screen(0, 0));
    EXPECT_THAT(Heard(), ElementsAre("OnFront.enter", "OnFront.down", "OnFront.up", "OnFront.click"));
}

TEST_F(PointerEvents, ACanvasThatTakesNoPointerLetsItThroughToTheOneBelow) {
    Canvas* front = MakeCanvas("Front", {1080, 1920}, 5);
    Element("OnFront", *front, {0, 0}, {200, 200});
    // Turns the whole canvas off for the pointer, which outweighs its higher sorting order of 5.
    front->takesPointer = false;
    Canvas* back = MakeCanvas("Back", {1080, 1920}, 0);
    Element("OnBack", *back, {0, 0}, {200, 200});
    Click(Screen(0, 0));
    EXPECT_THAT(Heard(), ElementsAre("OnBack.enter", "OnBack.down", "OnBack.up", "OnBack.click"));
}

TEST_F(PointerEvents, InactiveAndDisabledElementsTakeNothing) {
    Element("Below", *canvas, {0, 0}, {200, 200});
    PointerProbe* hidden = Element("Hidden", *canvas, {0, 0}, {200, 200});
    // Hidden and Off are both later siblings that would cover Below. One is switched off as an
    // object, the other just through its Image while its probe stays enabled.
    hidden->gameObject().SetActive(false);
    PointerProbe* off = Element("Off", *canvas, {0, 0}, {200, 200});
    off->GetComponent<Image>()->SetEnabled(false);
    Click(Screen(0, 0));
    EXPECT_THAT(Heard(), ElementsAre("Below.enter", "Below.down", "Below.up", "Below.click"));
}

TEST_F(PointerEvents, EnterAndExitFollowThePointerAcrossElements) {
    Element("Left", *canvas, {-100, 0}, {100, 100});
    Element("Right", *canvas, {100, 0}, {100, 100});
    // Left spans x -150 to -50 and Right 50 to 150, so the last position, 0, is in the gap between
    // them.
    PointerFrame(Screen(-100, 0), false);
    PointerFrame(Screen(-90, 10), false);  // still over the same element: nothing new
    PointerFrame(Screen(100, 0), false);
    PointerFrame(Screen(0, 0), false);
    EXPECT_THAT(Heard(), ElementsAre("Left.enter", "Left.exit", "Right.enter", "Right.exit"));
}

TEST_F(PointerEvents, ReleaseElsewhereEndsThePressWithoutAClick) {
    Element("Left", *canvas, {-100, 0}, {100, 100});
    Element("Right", *canvas, {100, 0}, {100, 100});
    PointerFrame(Screen(-100, 0), true);
    // Enter and exit go on following the pointer while it is held, but Right gets no down because
    // the press began on Left.
    PointerFrame(Screen(100, 0), true);
    // The up goes to the object that took the press, not to the one under the pointer, and no
    // click follows.
    PointerFrame(Screen(100, 0), false);
    EXPECT_THAT(Heard(), ElementsAre("Left.enter", "Left.down", "Left.exit", "Right.enter", "Left.up"));
}

TEST_F(PointerEvents, EventDataCarriesPositionsAndTheFramesMovement) {
    PointerProbe* pad = Element("Pad", *canvas, {0, 0}, {400, 400});
    // Gives the pointer a known starting point, so the next frame's delta is (10, 20) and not a
    // jump from elsewhere.
    PointerFrame(Screen(0, 0), false);
    PointerFrame(Screen(10, 20), true);
    EXPECT_EQ(pad->last.position, Screen(10, 20));
    EXPECT_EQ(pad->last.pressPosition, Screen(10, 20));
    EXPECT_EQ(pad->last.delta, Vector2(10, 20));
    // The movement is (40 - 10, 60 - 20) = (30, 40), measured from the previous frame, while
    // pressPosition stays where the press began.
    PointerFrame(Screen(40, 60), false);
    EXPECT_EQ(pad->last.position, Screen(40, 60));
    EXPECT_EQ(pad->last.pressPosition, Screen(10, 20));
    EXPECT_EQ(pad->last.delta, Vector2(30, 40));
    EXPECT_EQ(pad->last.pointerPress.get(), &pad->gameObject());
}

TEST_F(PointerEvents, AHandlerOnAParentHearsWhatItsChildGraphicTakes) {
    // The card has a rectangle and a handler but no graphic of its own, so it can be reached just
    // through the picture inside it.
    RectTransform* card = MakeBox("Card", *canvas, {0, 0}, {300, 300});
    card->gameObject().AddComponent<ClickOnly>();
    MakeImage("Picture", *card, {0, 0}, {100, 100});
    Click(Screen(0, 0));
    EXPECT_THAT(Heard(), ElementsAre("Card.click"));
    Heard().clear();
    // 120 is within the card's 150 to each side but beyond the picture's 50; graphics decide the
    // hit, not plain rectangles.
    Click(Screen(120, 120));  // over the card's rectangle, but the card draws nothing there
    EXPECT_THAT(Heard(), IsEmpty());
}

TEST_F(PointerEvents, ElementsTurnedAndScaledAreHitWhereTheyAreDrawn) {
    PointerProbe* bar = Element("Bar", *canvas, {0, 0}, {200, 20});
    bar->transform().SetLocalEulerAngles({0, 0, 90});  // now tall and thin
    // The quarter turn makes the 200 x 20 bar 20 wide and 200 high, so 80 above the centre hits
    // and 80 to the right misses.
    Click(Screen(0, 80));
    EXPECT_THAT(Heard(), ElementsAre("Bar.enter", "Bar.down", "Bar.up", "Bar.click"));
    Heard().clear();
    Click(Screen(80, 0));
    EXPECT_THAT(Heard(), ElementsAre("Bar.exit"));
}

TEST_F(PointerEvents, AWorldSpaceCanvasTakesThePointerOnlyWhereNoOverlayIs) {
    // Even a sorting order of 10 does not put a world-space canvas in front of the overlay.
    Canvas* world = MakeCanvas("Bars", {1080, 1920}, 10);
    world->renderMode = Canvas::RenderMode::WorldSpace;
    world->GetComponent<RectTransform>()->SetSizeDelta({1080, 1920});
    // Centred at (540, 960) with this size, the canvas covers x 0 to 1080 and y 0 to 1920 in the
    // world, which the projection below maps straight onto the whole screen.
    world->transform().SetPosition({540, 960, 0});
    Element("InWorld", *world, {0, 0}, {1080, 1920});
    Element("Overlay", *canvas, {-200, 0}, {200, 200});
    Click(Screen(200, 0));
    EXPECT_THAT(Heard(), IsEmpty()) << "nothing projects the world onto the screen yet";
    // Writes the screen point to the second argument and returns true to say that it is usable.
    UiService::Current().SetWorldToScreen([](Vector3 w, Vector2& s) {
        s = {w.x, w.y};
        return true;
    });
    // -200 is inside Overlay (-300 to -100), which hides InWorld there; 200 is outside it, so the
    // press falls through to the world canvas.
    Click(Screen(-200, 0));
    Click(Screen(200, 0));
    EXPECT_THAT(Heard(),
                ElementsAre("Overlay.enter", "Overlay.down", "Overlay.up", "Overlay.click", "Overlay.exit",
                            "InWorld.enter", "InWorld.down", "InWorld.up", "InWorld.click"));
}
