/*
 * Checks the conversion between screen pixels, counted from a corner, and canvas units, counted
 * from the screen centre. A standardisation call must come first: it fixes the scale factor that
 * both directions then use, and a conversion without it throws. The state lasts until the next
 * standardisation or the next application run, so the tests restart the engine to change the
 * screen or to clear it.
 */
#include "zelk/extensions/SpaceExtender.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace ZELK;

namespace {
class SpaceConversion : public EngineTest {
protected:
    void Restart(int w, int h) {
        ApplicationOptions o;
        o.screenWidth = w;
        o.screenHeight = h;
        EngineTest::Restart(o);
    }
};
struct FakeScaler {
    Vector2 referenceResolution{1080, 1920};
};
}  // namespace

TEST_F(SpaceConversion, ScreenPixelsMapToCanvasUnitsAroundTheCentreAndBack) {
    struct Case {
        int w, h;
        float refHeight;
        Vector2 pixel, canvas;
    };
    // The factor is the reference height over the screen height. At 540x960 it is 1920 / 960 = 2,
    // so pixel (100, 50) gives ((100 - 270) * 2, (50 - 480) * 2) = (-340, -860). At 1080x1350 it
    // is about 1.422, so x = 0 gives -540 * 1.422 = -768.
    const Case cases[] = {
        {1080, 1920, 1920, {540, 960}, {0, 0}},       {1080, 1920, 1920, {0, 0}, {-540, -960}},
        {1080, 1920, 1920, {1080, 1920}, {540, 960}}, {540, 960, 1920, {270, 480}, {0, 0}},
        {540, 960, 1920, {0, 0}, {-540, -960}},       {540, 960, 1920, {100, 50}, {-340, -860}},
        {1080, 1350, 1920, {0, 1350}, {-768, 960}},
    };
    for (const Case& c : cases) {
        Restart(c.w, c.h);
        SpaceExtender::StandardizeCanvasForSpaceTransformation(c.refHeight);
        Vector2 canvas = SpaceExtender::ConvertMouseSpaceToUISpace(c.pixel);
        EXPECT_NEAR(canvas.x, c.canvas.x, 1e-3)
            << c.w << "x" << c.h << " pixel " << c.pixel.x << "," << c.pixel.y;
        EXPECT_NEAR(canvas.y, c.canvas.y, 1e-3)
            << c.w << "x" << c.h << " pixel " << c.pixel.x << "," << c.pixel.y;
        Vector2 back = SpaceExtender::ConvertUISpaceToMouseSpace(canvas);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3);
    }
}

TEST_F(SpaceConversion, ConversionsFailBeforeStandardisationAndTheFactorStaysUntilTheNext) {
    try {
        SpaceExtender::ConvertMouseSpaceToUISpace(Vector2(1, 1));
        FAIL() << "expected a failure";
    } catch (const CanvasNotStandardized& e) {
        EXPECT_STREQ(e.what(), "Canvas not standardized in this playthrough");
    }
    EXPECT_THROW(SpaceExtender::ConvertUISpaceToMouseSpace(Vector2(1, 1)), CanvasNotStandardized);

    SpaceExtender::StandardizeCanvasForSpaceTransformation(FakeScaler{});
    EXPECT_TRUE(SpaceExtender::canvasStandardadized());
    InputService::Current().SetScreenSize(540, 960);
    EXPECT_FLOAT_EQ(SpaceExtender::reverseScaleFactor(), 1.0f)
        << "a later screen change needs a new standardisation";
    // The centre is kept along with the factor: with the new 540x960 screen's centre this pixel
    // would give (270, 480).
    EXPECT_EQ(SpaceExtender::ConvertMouseSpaceToUISpace(Vector3(540, 960, 7)), Vector2(0, 0))
        << "z is ignored";

    Restart(1080, 1920);
    EXPECT_FALSE(SpaceExtender::canvasStandardadized()) << "standardisation belongs to one run";
}
