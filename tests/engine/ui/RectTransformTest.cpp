/*
 * Checks how anchors, pivot, anchored position and sizeDelta turn into rectangles, in canvas units
 * and in screen pixels, and how a RectTransform stays in step with its object's transform. Canvas
 * coordinates start at the canvas centre. With a reference of 540 x 960 on a 1080 x 1920 screen, a
 * canvas point x, y is the pixel 540 + 2x, 960 + 2y. World-space canvases skip that scaling and
 * need a projection set on UiService before they have a screen rectangle.
 */
#include <gmock/gmock.h>

#include "engine/ui/UiService.h"
#include "engine/ui/UiTest.h"

using namespace engine;

class RectTransformLayout : public UiTest {};

TEST_F(RectTransformLayout, CanvasScalerMatchesTheReferenceHeight) {
    // 1920 pixels high against a reference of 960: two pixels per canvas unit.
    Canvas* canvas = MakeCanvas("UI", {540, 960});
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    // Anchors at opposite corners with a sizeDelta of zero make the element exactly as large as
    // the canvas.
    RectTransform* full = MakeRect("Full", *canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRect(canvas->GetComponent<RectTransform>()->rect(), {-270, -480, 540, 960});
    ExpectRect(full->canvasRect(), {-270, -480, 540, 960});
    ExpectRect(full->screenRect(), {0, 0, 1080, 1920});
}

TEST_F(RectTransformLayout, AnchorsPivotAndSizePlaceTheElementInItsParent) {
    struct Case {
        const char* what;
        // size is the sizeDelta, which is added to the span between the anchors. It equals the
        // element's size where both anchors coincide.
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect canvas;
    };
    // For the lower-left corner, (-270, -480) + (10, 20) = (-260, -460). For the upper-right, 270
    // - 10 - 100 = 160 and 480 - 20 - 50 = 410. The stretched case is 540 - 20 = 520 wide and 960
    // - 40 = 920 high.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-40, -5, 100, 50}},
        {"pivot at the lower left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {0, 0, 100, 50}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {-260, -460, 100, 50}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {160, 410, 100, 50}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-260, -460, 520, 920}},
        {"top bar across the width", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}, {-270, 380, 540, 100}},
        {"right half", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, -480, 270, 960}},
    };
    Canvas* canvas = MakeCanvas("UI", {540, 960});
    for (const Case& c : cases) {
        RectTransform* rt = MakeRect(c.what, *canvas, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        ExpectRect(rt->canvasRect(), c.canvas, c.what);
        // Screen pixels: two per unit, from the screen centre.
        ExpectRect(rt->screenRect(),
                   {540 + 2 * c.canvas.x, 960 + 2 * c.canvas.y, 2 * c.canvas.width, 2 * c.canvas.height},
                   c.what);
    }
}

TEST_F(RectTransformLayout, NestedElementsFollowTheirParentsRectangle) {
    Canvas* canvas = MakeCanvas("UI", {540, 960});
    RectTransform* panel = MakeBox("Panel", *canvas, {10, 20}, {100, 50});
    // The panel spans x -40 to 60 and y -5 to 45. A sizeDelta of -10 leaves a margin of 5 on each
    // side, so the inset starts at (-35, 0).
    RectTransform* inset = MakeRect("Inset", *panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
    // Anchor and pivot are both at the lower right, so the badge ends at the inset's right edge,
    // 55, and starts at 55 - 20 = 35.
    RectTransform* badge = MakeRect("Badge", *inset, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {20, 20});
    ExpectRect(inset->canvasRect(), {-35, 0, 90, 40});
    ExpectRect(badge->canvasRect(), {35, 0, 20, 20});

    panel->SetSizeDelta({200, 50});  // the children follow without being touched
    // The panel grows about its centre at x 10 and now spans -90 to 110; less the margin of 5,
    // that is -85 to 105.
    ExpectRect(inset->canvasRect(), {-85, 0, 190, 40});
    ExpectRect(badge->canvasRect(), {85, 0, 20, 20});
}

TEST_F(RectTransformLayout, TransformScaleScalesTheRectangleAboutThePivot) {
    Canvas* canvas = MakeCanvas("UI", {540, 960});
    RectTransform* panel = MakeBox("Panel", *canvas, {10, 20}, {100, 50});
    RectTransform* fill = MakeRect("Fill", *panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->transform().SetLocalScale({2, 2, 1});
    // The pivot (10, 20) stays put while 100 x 50 doubles, so the corner is (10 - 100, 20 - 50) =
    // (-90, -30).
    ExpectRect(panel->canvasRect(), {-90, -30, 200, 100});
    ExpectRect(fill->canvasRect(), {-90, -30, 200, 100});
    // -80 is inside the scaled panel but would miss the unscaled one, which began at -40; -95
    // misses both.
    EXPECT_TRUE(fill->ContainsScreenPoint({540 + 2 * -80.0f, 960 + 2 * -20.0f}));
    EXPECT_FALSE(fill->ContainsScreenPoint({540 + 2 * -95.0f, 960}));
}

TEST_F(RectTransformLayout, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas("UI", {540, 960});
    RectTransform* box = MakeRect("Box", *canvas, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
    ExpectRect(box->canvasRect(), {-260, -460, 100, 50});
    Vector3 p = box->transform().localPosition();
    // Moves relative to the current local position, which depends on anchors and parent. The
    // difference (5, 7) is carried over to the anchored position: (10 + 5, 20 + 7).
    box->transform().SetLocalPosition(p + Vector3(5, 7, 0));
    ExpectRect(box->canvasRect(), {-255, -453, 100, 50});
    EXPECT_EQ(box->anchoredPosition(), Vector2(15, 27));
}

TEST_F(RectTransformLayout, AnAnchoredPositionSetAfterATransformMoveWins) {
    Canvas* canvas = MakeCanvas("UI", {540, 960});
    RectTransform* box = MakeRect("Box", *canvas, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
    // The result is not needed; the read puts a layout query before the transform is moved.
    box->canvasRect();
    box->transform().SetLocalPosition(Vector3::zero());  // as a reused pooled copy is reset
    box->SetAnchoredPosition({10, 20});
    // Gives a frame the chance to read the zeroed transform back, which must not replace the newer
    // anchored position.
    Frames(1);
    EXPECT_EQ(box->anchoredPosition(), Vector2(10, 20));
    ExpectRect(box->canvasRect(), {-260, -460, 100, 50});
}

TEST_F(RectTransformLayout, OverlayCanvasFollowsAScreenSizeChange) {
    Canvas* canvas = MakeCanvas("UI", {540, 960});
    RectTransform* full = MakeRect("Full", *canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Now 960 pixels meet a reference of 960, so the scale is 1. No frame runs in between, so the
    // new size has to show on the next read.
    InputService::Current().SetScreenSize(540, 960);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    ExpectRect(full->screenRect(), {0, 0, 540, 960});
}

TEST_F(RectTransformLayout, SetSizeKeepsStretchedAnchors) {
    Canvas* canvas = MakeCanvas("UI", {540, 960});
    RectTransform* bar = MakeRect("Bar", *canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 10});
    bar->SetSize({500, 40});
    // The anchors span the whole width of 540, so a width of 500 is stored as 500 - 540 = -40.
    // Vertically they coincide, so 40 is stored as it is.
    EXPECT_EQ(bar->sizeDelta(), Vector2(-40, 40));
    ExpectRect(bar->canvasRect(), {-250, -480, 500, 40});
}

TEST_F(RectTransformLayout, WorldSpaceCanvasLivesInItsObjectsSpaceScaledByItsTransform) {
    Canvas* canvas = MakeCanvas("Bar", {540, 960});  // a scaler does not apply to world-space canvases
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    auto* canvasRect = canvas->GetComponent<RectTransform>();
    canvasRect->SetSizeDelta({200, 100});
    canvas->transform().SetPosition({10, 2, 5});
    // 200 x 100 units shrink to 2 x 1 in the world around (10, 2), so the canvas spans x 9 to 11
    // and y 1.5 to 2.5, and its left half ends at x 10.
    canvas->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    RectTransform* left = MakeRect("Left", *canvas, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});

    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    ExpectRect(left->canvasRect(), {-100, -50, 100, 100});
    // Corner 0 is the lower left and corner 2 the upper right.
    auto corners = left->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 9.0f, 1e-5f);
    EXPECT_NEAR(corners[0].y, 1.5f, 1e-5f);
    EXPECT_NEAR(corners[2].x, 10.0f, 1e-5f);
    EXPECT_NEAR(corners[2].y, 2.5f, 1e-5f);
    EXPECT_NEAR(corners[2].z, 5.0f, 1e-5f);

    Rect r;
    EXPECT_FALSE(left->TryGetScreenRect(r)) << "no camera has said where the world is on screen";
    UiService::Current().SetWorldToScreen([](Vector3 w, Vector2& s) {
        s = {w.x * 100, w.y * 100};
        return true;
    });
    ASSERT_TRUE(left->TryGetScreenRect(r));
    ExpectRect(r, {900, 150, 100, 100});
}

TEST_F(RectTransformLayout, WorldSpaceCanvasUnderAPlainObjectIsPlacedByItsTransform) {
    auto* unit = GameObject::Create("Unit");
    unit->transform().SetPosition({3, 0, 0});
    auto* barObject = GameObject::Create("HealthBar", &unit->transform());
    barObject->transform().SetLocalPosition({0, 2, 0});
    auto* rt = barObject->AddComponent<RectTransform>();
    rt->SetSizeDelta({100, 10});
    barObject->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    // Layout runs during these frames and must not replace the local position with one worked out
    // from anchors, as the parent has no rectangle.
    Frames(2);
    EXPECT_EQ(barObject->transform().position(), Vector3(3, 2, 0));
    auto corners = rt->GetWorldCorners();
    // The scale is 1 here, so half of the 100 x 10 size lies left of and below the position (3,
    // 2).
    EXPECT_NEAR(corners[0].x, 3 - 50.0f, 1e-4f);
    EXPECT_NEAR(corners[0].y, 2 - 5.0f, 1e-4f);
}
