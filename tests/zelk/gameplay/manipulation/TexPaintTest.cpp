/*
 * Checks the brush that writes paint strength into the blue channel of a private copy of a
 * material's texture. Init() makes the copies and derives the radii, Paint() raises pixels towards
 * the brush profile by a limited step per frame, and Apply() sends the changed rectangle to the
 * texture. Paint() returns whether any pixel changed and splits the added amount by the valid mask
 * into good and bad. A slow reference brush that visits the whole texture confirms the results.
 */
#include "zelk/gameplay/manipulation/TexPaint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineTest.h"

using namespace engine;
using ZELK::TexPaint;

namespace {
// The brush by the book: every pixel of the texture is looked at.
struct ReferenceBrush {
    int N;
    float pixO, pixI, maxStep;
    std::vector<float> paint;
    // Raises each pixel in reach towards its profile value r and returns the amount added on valid
    // pixels; the rest goes to bad. Paint never falls, so overlapping dabs keep the stronger
    // value.
    float Dab(Vector2 uv, const std::vector<bool>& valid, float& bad) {
        float good = 0;
        bad = 0;
        // uv.x gives the column and uv.y the row; pixels are stored row by row as i * N + j.
        int cx = static_cast<int>(std::nearbyint(uv.x * N)), cy = static_cast<int>(std::nearbyint(uv.y * N));
        for (int i = 0; i < N; ++i)
            for (int j = 0; j < N; ++j) {
                float d2 = static_cast<float>((i - cy) * (i - cy) + (j - cx) * (j - cx));
                float& m = paint[static_cast<size_t>(i * N + j)];
                if (!(d2 < pixO * pixO) || !(m < 1)) continue;
                // 1 inside pixI, then falling linearly to 0 at pixO. Equal radii cannot divide by
                // zero, because a pixel within pixO is then also within pixI.
                float r = d2 < pixI * pixI ? 1 : 1 - (std::sqrt(d2) - pixI) / (pixO - pixI);
                if (!(r > m)) continue;
                // The last step is cut to what is missing, so a pixel ends on its profile and not
                // above it.
                float step = std::min(r - m, maxStep);
                (valid[static_cast<size_t>(i * N + j)] ? good : bad) += step;
                m += step;
            }
        return good;
    }
};

// A renderer whose material shows an N x N picture under "_PaintTex", at 60 frames a second.
class Painting : public EngineTest {
protected:
    MeshRenderer* NewBoard(int width, int height) {
        auto* board = GameObject::Create("Board")->AddComponent<MeshRenderer>();
        auto picture = std::make_shared<Texture2D>(width, height, Texture2D::Pixel{200, 100, 255, 255});
        board->material()->SetTexture("_PaintTex", picture);
        return board;
    }
    TexPaint NewPaint(int side) {
        TexPaint paint;
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(paint.Init(*NewBoard(side, side), 0));
        return paint;
    }
};
}  // namespace

TEST_F(Painting, InitCopiesTheMaterialAndClearsTheBlueChannel) {
    TexPaint paint = NewPaint(256);
    EXPECT_EQ(paint.N, 256);
    EXPECT_EQ(paint.mat()->name, "MatToPaint");
    EXPECT_EQ(paint.mat()->GetTexture("_PaintTex"), paint.paintData);
    EXPECT_EQ(paint.paintData->name, "TexToPaint");
    // Blue starts at 255 and is cleared because it stores the paint; the other channels keep the
    // picture.
    EXPECT_EQ(paint.paintData->GetPixel(10, 10), (Texture2D::Pixel{200, 100, 0, 255}));
    EXPECT_FLOAT_EQ(paint.pixO, 51.2f);
    EXPECT_FLOAT_EQ(paint.pixI, 0);
}

TEST_F(Painting, ANonSquareOrMissingTextureIsRefused) {
    TexPaint paint;
    EXPECT_FALSE(paint.Init(*NewBoard(64, 32), 0));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Texture is not square"));
    auto* bare = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
    EXPECT_FALSE(paint.Init(*bare, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "TexPaint on \"Bare\": the material has no texture \"_PaintTex\" to paint"));
    EXPECT_FALSE(paint.Init(*bare, 1));
    // A refused Init leaves N at 0, and Paint() then returns false even with an empty mask.
    EXPECT_EQ(paint.N, 0);
    float good, bad;
    EXPECT_FALSE(paint.Paint({0.5f, 0.5f}, {}, good, bad));
}

TEST_F(Painting, TheProfileFallsLinearlyToTheOuterRadius) {
    TexPaint paint = NewPaint(256);
    // The step limit is delta time times pressure, here about 16667, so a single dab reaches the
    // full profile.
    paint.brushPressure = 1e6f;  // no limit per frame
    Frames(1);
    std::vector<bool> valid(256 * 256, true);
    float good, bad;
    ASSERT_TRUE(paint.Paint({0.5f, 0.5f}, valid, good, bad));
    auto at = [&](int row, int column) { return paint.paintedNess[static_cast<size_t>(row * 256 + column)]; };
    EXPECT_FLOAT_EQ(at(128, 128), 1);
    // With an inner radius of 0 only the centre gets full paint: 25 pixels out it is 1 - 25 / 51.2
    // = 0.51, and 52 pixels out is beyond the brush.
    EXPECT_NEAR(at(128, 128 + 25), 1 - 25 / 51.2f, 1e-5f);
    EXPECT_NEAR(at(128 - 40, 128), 1 - 40 / 51.2f, 1e-5f);
    EXPECT_EQ(at(128, 128 + 52), 0);
    EXPECT_FLOAT_EQ(paint.colors[static_cast<size_t>(128 * 256 + 153)].b, at(128, 153));
    EXPECT_EQ(bad, 0);
}

TEST_F(Painting, AFullStrengthPixelTakesSixFramesAndIsThenLeftAlone) {
    TexPaint paint = NewPaint(256);
    // No pixel is valid, so the paint added all counts as bad; the return value is still true
    // while pixels change.
    std::vector<bool> valid(256 * 256, false);
    float good, bad;
    std::vector<float> centre;
    std::vector<bool> added;
    for (int frame = 0; frame < 7; ++frame) {
        Frames(1);
        added.push_back(paint.Paint({0.5f, 0.5f}, valid, good, bad));
        centre.push_back(paint.paintedNess[128 * 256 + 128]);
    }
    // Each frame adds 10/60: five frames give 0.83, and the sixth is cut to the remainder and
    // lands on exactly 1.
    EXPECT_NEAR(centre[0], 10.0f / 60, 1e-6f);
    EXPECT_LT(centre[4], 1);
    EXPECT_EQ(centre[5], 1);
    EXPECT_EQ(centre[6], 1);
    EXPECT_TRUE(added[5]);
    EXPECT_FALSE(added[6]) << "every pixel under the brush has reached its profile";
    EXPECT_EQ(bad, 0);
}

TEST_F(Painting, ADabTouchesOnlyTheBrushSquareAndApplyUploadsOnlyThat) {
    TexPaint paint = NewPaint(256);
    paint.brushCoreRadius_PixPercentage = 2.5f;  // outer radius 12.8 pixels
    // Init() has already derived pixO from the earlier percentage, so it is set again by hand.
    paint.pixO = paint.brushCoreRadius_PixPercentage * 2 * 0.01f * 256;
    std::uint64_t uploaded = paint.paintData->version();
    // Without this the upload still outstanding from Init() would hide the small region that
    // Apply() adds.
    paint.paintData->MarkUploaded();
    Frames(1);
    std::vector<bool> valid(256 * 256, true);
    float good, bad;
    ASSERT_TRUE(paint.Paint({0.25f, 0.75f}, valid, good, bad));
    Texture2D::Region touched = paint.pendingRegion();
    // The centre is column 64, row 192. A radius of 12.8 reaches 12 whole pixels each way, so the
    // square is 12 + 1 + 12 = 25 wide.
    EXPECT_EQ(touched, (Texture2D::Region{64 - 12, 192 - 12, 25, 25}));
    paint.Apply();
    Texture2D::Upload up = paint.paintData->PendingUpload(uploaded);
    EXPECT_EQ(up.kind, Texture2D::Upload::Kind::Part);
    EXPECT_EQ(up.region, touched);
    EXPECT_EQ(up.bytes(), 25u * 25 * 4);
    // 255 * 10/60 is 42.5; the tolerance allows rounding to either side.
    EXPECT_NEAR(paint.paintData->GetPixel(64, 192).b, 42.5, 0.6) << "10/60 of full paint";
    EXPECT_EQ(paint.paintData->GetPixel(64 + 13, 192).b, 0);
    EXPECT_TRUE(paint.pendingRegion().empty());
}

TEST_F(Painting, DabsMatchTheWholeTextureBrushEvenAtTheEdges) {
    TexPaint paint = NewPaint(64);
    paint.brushPressure = 4;
    Frames(1);
    ReferenceBrush reference{64, paint.pixO, paint.pixI, Time::deltaTime() * paint.brushPressure,
                             std::vector<float>(64 * 64, 0)};
    std::vector<bool> valid(64 * 64);
    // Columns 0 to 19 are valid, so the dabs at u 0.3, centred on column 19, straddle the border
    // and feed both sums.
    for (size_t i = 0; i < valid.size(); ++i) valid[i] = (i % 64) < 20;
    // Covers the centre, two corners where the brush is cut off, and a point wholly outside: 1.3 *
    // 64 gives column 83, out of reach of column 63. The repeated point checks that paint builds
    // up.
    for (Vector2 uv : {Vector2(0.5f, 0.5f), Vector2(0.02f, 0.97f), Vector2(0.99f, 0.01f), Vector2(1.3f, 0.5f),
                       Vector2(0.3f, 0.3f), Vector2(0.3f, 0.3f)}) {
        float good, bad, refBad;
        paint.Paint(uv, valid, good, bad);
        float refGood = reference.Dab(uv, valid, refBad);
        EXPECT_FLOAT_EQ(good, refGood) << uv.x << "," << uv.y;
        EXPECT_FLOAT_EQ(bad, refBad) << uv.x << "," << uv.y;
    }
    // An exact comparison, so a change in the order of the float operations can fail here though
    // the sums still agree.
    EXPECT_EQ(paint.paintedNess, reference.paint);
}
