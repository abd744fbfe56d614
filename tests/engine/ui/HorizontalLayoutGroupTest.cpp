/*
 * Checks where a HorizontalLayoutGroup puts three children of a 400 x 100 row under different
 * padding, spacing, alignment and size settings. A test changes the group or the row and then
 * calls Laid, which runs a frame so the layout takes place and returns the children's rectangles
 * in canvas units. Expected values are given as x, y, width and height, with y measured upwards
 * from the row's centre.
 */
#include <gmock/gmock.h>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/UiTest.h"

using namespace engine;

class HorizontalLayout : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("UI");
        // A 400 x 100 row centred on the screen: canvas units x -200 ... 200, y -50 ... 50.
        row = MakeBox("Row", *canvas, {0, 0}, {400, 100});
        group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
        // The children start at an offset of (33, -7), which the group has to replace; a child
        // left unplaced would show it.
        for (const char* name : {"A", "B", "C"})
            items.push_back(
                MakeRect(name, *row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {33, -7}, {60, 40}));
    }
    // Returns a rectangle for inactive children as well, so the indices always match items.
    std::vector<Rect> Laid() {
        Frames(1);
        std::vector<Rect> out;
        for (RectTransform* rt : items) out.push_back(rt->canvasRect());
        return out;
    }
    Canvas* canvas = nullptr;
    RectTransform* row = nullptr;
    HorizontalLayoutGroup* group = nullptr;
    std::vector<RectTransform*> items;
};

TEST_F(HorizontalLayout, ChildrenLineUpFromTheUpperLeftWithPaddingAndSpacing) {
    // Padding is given as left, right, top, bottom. A starts at -200 + 10 = -190, its lower edge
    // is 50 - 5 - 40 = 5, and the next child comes 60 + 8 = 68 further right.
    group->padding = {10, 0, 5, 0};
    group->spacing = 8;
    auto r = Laid();
    ExpectRect(r[0], {-190, 5, 60, 40}, "A");
    ExpectRect(r[1], {-122, 5, 60, 40}, "B");
    ExpectRect(r[2], {-54, 5, 60, 40}, "C");
}

TEST_F(HorizontalLayout, ChildAlignmentPlacesTheRowAsAWhole) {
    struct Case {
        TextAnchor alignment;
        float firstX, y;
    };
    // The row is 3 x 60 + 2 x 10 = 200 wide inside 400 less 20 of padding on each side.
    const Case cases[] = {
        {TextAnchor::MiddleCenter, -100, -15},
        {TextAnchor::LowerRight, -20, -30},
        {TextAnchor::UpperLeft, -180, 0},
    };
    // Top and bottom differ, so the inner height runs from -30 to 40 with its middle at 5.
    // MiddleCenter therefore gives y = 5 - 20 = -15.
    group->padding = {20, 20, 10, 20};
    group->spacing = 10;
    for (const Case& c : cases) {
        group->childAlignment = c.alignment;
        auto r = Laid();
        ExpectRect(r[0], {c.firstX, c.y, 60, 40}, EnumName(c.alignment));
        // The third child starts 2 x (60 + 10) = 140 after the first.
        ExpectRect(r[2], {c.firstX + 140, c.y, 60, 40}, EnumName(c.alignment));
    }
}

TEST_F(HorizontalLayout, ControllingChildSizeSharesTheInnerRectangle) {
    group->padding = {10, 10, 10, 10};
    group->spacing = 20;
    group->childControlWidth = true;
    group->childControlHeight = true;
    auto r = Laid();
    // (400 - 20 - 2 x 20) / 3 = 113.33 wide, 80 high.
    ExpectRect(r[0], {-190, -40, 340.0f / 3, 80}, "A");
    ExpectRect(r[1], {-190 + 340.0f / 3 + 20, -40, 340.0f / 3, 80}, "B");
    // The last child ends exactly at the inner right edge, 190, so the shares use up the width.
    ExpectRect(r[2], {190 - 340.0f / 3, -40, 340.0f / 3, 80}, "C");
}

TEST_F(HorizontalLayout, InactiveChildrenTakeNoPlace) {
    items[1]->gameObject().SetActive(false);
    group->spacing = 10;
    auto r = Laid();
    ExpectRect(r[0], {-200, 10, 60, 40}, "A");
    // C moves into B's place: -200 + 60 + 10 = -130.
    ExpectRect(r[2], {-130, 10, 60, 40}, "C");
}

TEST_F(HorizontalLayout, ChildrenFollowWhenTheGroupIsResized) {
    group->childAlignment = TextAnchor::UpperRight;
    // Lays the row out at its old width first, so the second call shows that a resize alone moves
    // the children.
    Laid();
    row->SetSizeDelta({600, 100});
    auto r = Laid();
    // The right edge is now 300, so C starts at 300 - 60 = 240.
    ExpectRect(r[2], {240, 10, 60, 40}, "C");
}
