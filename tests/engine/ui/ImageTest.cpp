/*
 * Checks how an Image is cut into quads when sliced, which part of it a fill shows, and how its
 * fields are read from a scene file. Sliced images are drawn into a Canvas2D and their quads
 * rebuilt from its vertices. Fills are checked by rectangle, by single points, and by comparing
 * those points with the triangles ComputeFillTriangles returns. Points given to IsFilledAt are
 * fractions of the rectangle from its lower-left corner, while filled rectangles are in units
 * around the element's pivot.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/ImageFill.h"
#include "engine/ui/UiTest.h"
#include "support/AssetFolder.h"

namespace engine {
namespace {

class SlicedImages : public UiTest {
protected:
    // The drawn rectangles (x0, y0, x1, y1) and their uv corners, one per quad, in drawing order.
    struct Quad {
        float x0, y0, x1, y1, u0, v0, u1, v1;
    };
    // Takes the vertices four at a time. Vertices 0 and 2 of a group are opposite corners, which
    // is enough to describe an upright rectangle; an incomplete last group is not read.
    static std::vector<Quad> Quads(const Canvas2D& c) {
        std::vector<Quad> out;
        const auto& v = c.vertices();
        for (size_t i = 0; i + 3 < v.size(); i += 4)
            out.push_back({v[i].position.x, v[i].position.y, v[i + 2].position.x, v[i + 2].position.y,
                           v[i].uv.x, v[i].uv.y, v[i + 2].uv.x, v[i + 2].uv.y});
        return out;
    }
    // sliceBorder counts pixels of the picture and sliceSize the units that border takes up when
    // drawn, so 32 pixels are shown 28 units wide. The panel sits at the canvas centre, which puts
    // 0 in its middle.
    Image* Panel(Vector2 size) {
        Image* image = MakeImage("Panel", *MakeCanvas("UI"), {0, 0}, size);
        image->picture = PictureRef("generated/rounded");
        image->imageType = Image::Type::Sliced;
        image->sliceBorder = 32;
        image->sliceSize = 28;
        return image;
    }
};

TEST_F(SlicedImages, KeepTheCornersAtTheirSizeAndStretchOnlyTheMiddle) {
    Image* image = Panel({400, 200});
    Canvas2D canvas(1080, 1920);
    // Called directly, without a frame, so the canvas holds this image's quads and nothing else.
    image->Draw(canvas);
    std::vector<Quad> q = Quads(canvas);
    // Three columns by three rows, from the lower left to the right and then upwards: 0 is the
    // lower-left corner, 4 the middle and 8 the upper-right corner.
    ASSERT_EQ(q.size(), 9u);
    // Lower left corner: 28 units of the picture's 32-pixel border (a quarter of 128).
    EXPECT_FLOAT_EQ(q[0].x0, -200);
    // -200 + 28 = -172, and from the bottom edge -100 + 28 = -72.
    EXPECT_FLOAT_EQ(q[0].x1, -172);
    EXPECT_FLOAT_EQ(q[0].y1, -72);
    EXPECT_FLOAT_EQ(q[0].u1, 0.25f);
    EXPECT_FLOAT_EQ(q[0].v1, 0.25f);
    // The middle takes the rest, from the picture's middle half.
    EXPECT_FLOAT_EQ(q[4].x0, -172);
    EXPECT_FLOAT_EQ(q[4].x1, 172);
    EXPECT_FLOAT_EQ(q[4].u0, 0.25f);
    EXPECT_FLOAT_EQ(q[4].u1, 0.75f);
    // Upper right corner.
    EXPECT_FLOAT_EQ(q[8].x1, 200);
    EXPECT_FLOAT_EQ(q[8].y1, 100);
    EXPECT_FLOAT_EQ(q[8].u0, 0.75f);
}

TEST_F(SlicedImages, ARectangleSmallerThanTwoBordersShrinksTheBordersInsteadOfOverlappingThem) {
    // Two borders of 28 need 56 units but the panel is 40 wide, so each shrinks to 20.
    Image* image = Panel({40, 200});
    Canvas2D canvas(1080, 1920);
    image->Draw(canvas);
    std::vector<Quad> q = Quads(canvas);
    // The number of quads is left open, because the middle column has no width here.
    ASSERT_FALSE(q.empty());
    for (const Quad& quad : q) {
        EXPECT_GE(quad.x0, -20.0f);
        EXPECT_LE(quad.x1, 20.0f);
        // Equal edges are allowed for the empty middle; a right edge before the left one would
        // mean overlapping borders.
        EXPECT_LE(quad.x0, quad.x1);
    }
    EXPECT_FLOAT_EQ(q[0].x1, 0.0f) << "each corner takes half the width";
}

TEST_F(SlicedImages, WithoutAPictureOrBorderTheImageIsOnePlainQuad) {
    Image* image = Panel({400, 200});
    // The type stays Sliced and the picture stays set; a border of 0 is enough to leave a single
    // quad.
    image->sliceBorder = 0;
    Canvas2D canvas(1080, 1920);
    image->Draw(canvas);
    EXPECT_EQ(Quads(canvas).size(), 1u);
}

}  // namespace
}  // namespace engine

using namespace engine;

class UiImageFill : public UiTest {};

TEST_F(UiImageFill, HorizontalAndVerticalFillsCoverTheirShareFromTheOrigin) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Rect filled;
    };
    // The bar spans x -50 to 50 and y -25 to 25. Origin 0 is the left or bottom edge and 1 the
    // right or top, so a quarter from the right starts at 50 - 25 = 25. Amounts of 1.5 and -0.5
    // are held to 1 and 0, the latter giving a rectangle of no width at the origin.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, {-50, -25, 25, 50}},
        {Image::FillMethod::Horizontal, 1, 0.25f, {25, -25, 25, 50}},
        {Image::FillMethod::Vertical, 0, 0.5f, {-50, -25, 100, 25}},
        {Image::FillMethod::Vertical, 1, 0.5f, {-50, 0, 100, 25}},
        {Image::FillMethod::Horizontal, 0, 1.5f, {-50, -25, 100, 50}},
        {Image::FillMethod::Horizontal, 0, -0.5f, {-50, -25, 0, 50}},
    };
    Canvas* canvas = MakeCanvas("UI");
    Image* image = MakeImage("Bar", *canvas, {0, 0}, {100, 50});
    image->imageType = Image::Type::Filled;
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        ExpectRect(image->filledRect(), c.filled, std::to_string(c.amount));
    }
}

TEST_F(UiImageFill, SimpleImageIgnoresTheFillAmount) {
    Canvas* canvas = MakeCanvas("UI");
    Image* image = MakeImage("Icon", *canvas, {0, 0}, {100, 50});
    // imageType keeps its default, so the method and amount are set but have no effect. At 0.3 the
    // point at x 0.9 would lie outside a horizontal fill.
    image->fillMethod = Image::FillMethod::Horizontal;
    image->fillAmount = 0.3f;
    EXPECT_FLOAT_EQ(image->shownFraction(), 1.0f);
    ExpectRect(image->filledRect(), {-50, -25, 100, 50});
    EXPECT_TRUE(image->IsFilledAt({0.9f, 0.5f}));
}

TEST_F(UiImageFill, RadialFillsSweepFromTheirOriginInTheChosenDirection) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 point;
        bool filled;
    };
    using M = Image::FillMethod;
    // In the linear rows, 0.3 from the right covers x 0.7 to 1, so 0.8 is filled and 0.5 is not;
    // 0.3 from the bottom covers y up to 0.3.
    const Case cases[] = {
        // From the bottom, clockwise on screen, a quarter turn reaches the left side.
        {M::Radial360, 0, true, 0.25f, {0.25f, 0.25f}, true},
        {M::Radial360, 0, true, 0.25f, {0.75f, 0.25f}, false},
        {M::Radial360, 0, false, 0.25f, {0.75f, 0.25f}, true},
        {M::Radial360, 0, false, 0.25f, {0.25f, 0.25f}, false},
        // From the top, clockwise, half a turn covers the right half.
        {M::Radial360, 2, true, 0.5f, {0.9f, 0.5f}, true},
        {M::Radial360, 2, true, 0.5f, {0.1f, 0.5f}, false},
        {M::Radial360, 0, true, 0.0f, {0.5f, 0.1f}, false},
        {M::Radial360, 0, true, 1.0f, {0.9f, 0.1f}, true},
        // About the lower-left corner, clockwise from the left edge up: half covers the upper-left triangle.
        {M::Radial90, 0, true, 0.5f, {0.2f, 0.8f}, true},
        {M::Radial90, 0, true, 0.5f, {0.8f, 0.2f}, false},
        // About the bottom middle, clockwise from the left: half covers the left half.
        {M::Radial180, 0, true, 0.5f, {0.2f, 0.3f}, true},
        {M::Radial180, 0, true, 0.5f, {0.8f, 0.3f}, false},
        {M::Horizontal, 1, true, 0.3f, {0.8f, 0.5f}, true},
        {M::Horizontal, 1, true, 0.3f, {0.5f, 0.5f}, false},
        {M::Vertical, 0, true, 0.3f, {0.5f, 0.2f}, true},
        {M::Vertical, 0, true, 0.3f, {0.5f, 0.5f}, false},
    };
    Canvas* canvas = MakeCanvas("UI");
    Image* image = MakeImage("Dial", *canvas, {0, 0}, {100, 100});
    image->imageType = Image::Type::Filled;
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        EXPECT_EQ(image->IsFilledAt(c.point), c.filled)
            << EnumName(c.method) << " origin " << c.origin << " amount " << c.amount << " at " << c.point.x
            << "," << c.point.y;
    }
}

// Interface components read from a scene file; a picture that is not there is a load error.
class UiSceneFiles : public UiTest {
protected:
    // The picture has to exist before the scene is loaded, since loading checks the path. Any
    // bytes will do because they are not decoded.
    ApplicationOptions Options() override {
        assets.Write("ui/bar.png", "not decoded headless");
        return assets.Options();
    }
    // Returns false when the scene has an error; the reasons are then in the log.
    bool Load(const std::string& text) { return assets.LoadScene(text); }
    AssetFolder assets{"lanesiege-ui"};
};

TEST_F(UiSceneFiles, ReadsCanvasElementsAndTheirFields) {
    ASSERT_TRUE(Load(R"({"objects":[{"name":"UI","components":[
        {"type":"RectTransform"},
        {"type":"Canvas","renderMode":"ScreenSpaceOverlay","sortingOrder":3},
        {"type":"CanvasScaler","referenceResolution":[540,960]}],
      "children":[{"name":"Bar","components":[
        {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,0],"pivot":[0.5,0],"sizeDelta":[0,40]},
        {"type":"Image","picture":"ui/bar.png","color":"#FF000080","imageType":"Filled",
         "fillMethod":"Horizontal","fillOrigin":1,"fillAmount":0.5,"raycastTarget":false}]}]}]})"))
        << (log.Texts(LogLevel::Error).empty() ? "" : log.Texts(LogLevel::Error).back());
    GameObject* bar = FindGameObject("Bar");
    ASSERT_NE(bar, nullptr);
    auto* image = bar->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->picture.path(), "ui/bar.png");
    EXPECT_EQ(image->imageType, Image::Type::Filled);
    EXPECT_EQ(image->fillMethod, Image::FillMethod::Horizontal);
    EXPECT_EQ(image->fillOrigin, 1);
    EXPECT_FALSE(image->raycastTarget);
    // The last two hex digits are the alpha: 80 is 128, so about 0.502.
    EXPECT_NEAR(image->color.a, 128.0f / 255.0f, 1e-3f);
    EXPECT_EQ(bar->transform().parent()->gameObject().GetComponent<Canvas>()->sortingOrder, 3);
    // A reference of 540 x 960 puts the canvas's lower-left corner at (-270, -480). The anchors
    // span the full width, sizeDelta adds 40 of height, and the pivot rests on the bottom edge.
    ExpectRect(bar->GetComponent<RectTransform>()->canvasRect(), {-270, -480, 540, 40});
    // This rectangle is measured from the bar's own pivot, bottom middle, so it runs from -270 to
    // 270. Half of it from the right is 0 to 270.
    ExpectRect(image->filledRect(), {0, 0, 270, 40});
}

TEST_F(UiSceneFiles, AMissingPictureNamesTheFileAndTheField) {
    EXPECT_FALSE(Load(R"({"objects":[{"name":"Icon","components":[
        {"type":"RectTransform"},{"type":"Image","picture":"ui/missing.png"}]}]})"));
    EXPECT_THAT(log.Texts(LogLevel::Error),
                ::testing::Contains(
                    "scene.json: objects[0].components[1].picture: no picture at \"ui/missing.png\""));
    // A path that climbs out of the asset folder is refused with its own message. Errors of both
    // loads share one log, so the checks look for an entry and not for the whole list.
    EXPECT_FALSE(Load(R"({"objects":[{"name":"Icon","components":[
        {"type":"Image","picture":"../secret.png"}]}]})"));
    EXPECT_THAT(log.Texts(LogLevel::Error),
                ::testing::Contains(::testing::HasSubstr("must stay inside assets/")));
}

TEST_F(UiImageFill, AnUndefinedFillShowsNothing) {
    Canvas* canvas = MakeCanvas("UI");
    Image* image = MakeImage("Bar", *canvas, {0, 0}, {100, 50});
    image->imageType = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    // NaN makes every ordered comparison false, so a clamp built from comparisons can let it
    // through; it has to come out as 0.
    image->fillAmount = std::nanf("");  // what a bar shows for 0 out of 0
    EXPECT_EQ(image->shownFraction(), 0.0f);
    EXPECT_FALSE(image->IsFilledAt({0.5f, 0.5f}));
}

TEST_F(UiImageFill, FilledAreaAgreesWithTheDrawnTriangles) {
    // Takes a flat list with three points per triangle and tells whether p lies in one of them.
    // This is the independent answer that IsFilledAt is compared with.
    auto inTriangles = [](const std::vector<Vector2>& t, Vector2 p) {
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            // A cross product whose sign tells on which side of the line from a to b the point
            // lies. For a (0, 0), b (1, 0) and p (0, 1) it is 1, so left is positive; on the line
            // it is 0.
            auto side = [&](Vector2 a, Vector2 b) {
                return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            };
            float d1 = side(t[i], t[i + 1]), d2 = side(t[i + 1], t[i + 2]), d3 = side(t[i + 2], t[i]);
            // With all three corners on one spot the values are zero, which the next test would
            // take for a hit.
            if (d1 == 0 && d2 == 0 && d3 == 0) continue;  // a degenerate triangle covers nothing
            // Three values of one sign mean inside. Both signs are accepted, so the winding of a
            // triangle does not matter.
            if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
        }
        return false;
    };
    Canvas* canvas = MakeCanvas("UI");
    Image* image = MakeImage("Dial", *canvas, {0, 0}, {100, 100});
    image->imageType = Image::Type::Filled;
    for (auto method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90,
                        FillMethod::Radial180, FillMethod::Radial360})
        for (int origin = 0; origin < 4; ++origin)
            for (bool clockwise : {true, false})
                for (float amount : {0.2f, 0.45f, 0.7f}) {
                    // Linear fills start from one of two edges, so origins 2 and 3 are used for
                    // the radial methods alone.
                    if ((method == FillMethod::Horizontal || method == FillMethod::Vertical) && origin > 1)
                        continue;
                    image->fillMethod = method;
                    image->fillOrigin = origin;
                    image->fillClockwise = clockwise;
                    image->fillAmount = amount;
                    auto triangles = ComputeFillTriangles(method, origin, amount, clockwise);
                    int disagree = 0;
                    // Points off the grid lines, so none sits on a boundary.
                    for (int i = 0; i < 20; ++i)
                        for (int j = 0; j < 20; ++j) {
                            // The different offsets also keep points off both diagonals: i + 0.37
                            // never equals j + 0.61, and the two never add up to 20.
                            Vector2 p((i + 0.37f) / 20, (j + 0.61f) / 20);
                            // A differing answer counts as 1, so this adds up the points on which
                            // the two disagree.
                            disagree += image->IsFilledAt(p) != inTriangles(triangles, p);
                        }
                    // Allows 2 of the 400 points to differ, for rounding close to the edge of the
                    // fill.
                    EXPECT_LE(disagree, 2) << EnumName(method) << " origin " << origin << " clockwise "
                                           << clockwise << " amount " << amount;
                }
}
