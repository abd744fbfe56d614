#include <gmock/gmock.h>

#include <algorithm>

#include "engine/render/Canvas2D.h"
#include "engine/ui/UiTest.h"

namespace engine {
namespace {

class SlicedImages : public UiTest {
protected:
    // The drawn rectangles (x0, y0, x1, y1) and their uv corners, one per quad, in drawing order.
    struct Quad {
        float x0, y0, x1, y1, u0, v0, u1, v1;
    };
    static std::vector<Quad> Quads(const Canvas2D& c) {
        std::vector<Quad> out;
        const auto& v = c.vertices();
        for (size_t i = 0; i + 3 < v.size(); i += 4)
            out.push_back({v[i].position.x, v[i].position.y, v[i + 2].position.x, v[i + 2].position.y,
                           v[i].uv.x, v[i].uv.y, v[i + 2].uv.x, v[i + 2].uv.y});
        return out;
    }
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
    image->Draw(canvas);
    std::vector<Quad> q = Quads(canvas);
    ASSERT_EQ(q.size(), 9u);
    // Lower left corner: 28 units of the picture's 32-pixel border (a quarter of 128).
    EXPECT_FLOAT_EQ(q[0].x0, -200);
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
    Image* image = Panel({40, 200});
    Canvas2D canvas(1080, 1920);
    image->Draw(canvas);
    std::vector<Quad> q = Quads(canvas);
    ASSERT_FALSE(q.empty());
    for (const Quad& quad : q) {
        EXPECT_GE(quad.x0, -20.0f);
        EXPECT_LE(quad.x1, 20.0f);
        EXPECT_LE(quad.x0, quad.x1);
    }
    EXPECT_FLOAT_EQ(q[0].x1, 0.0f) << "each corner takes half the width";
}

TEST_F(SlicedImages, WithoutAPictureOrBorderTheImageIsOnePlainQuad) {
    Image* image = Panel({400, 200});
    image->sliceBorder = 0;
    Canvas2D canvas(1080, 1920);
    image->Draw(canvas);
    EXPECT_EQ(Quads(canvas).size(), 1u);
}

}  // namespace
}  // namespace engine
