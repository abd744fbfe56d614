/*
 * Builds small scenes from game objects, steps a frame through the render service, saves the
 * picture as a PNG and judges the pixels loaded back. Stage lays out camera, sun, ground and
 * materials, Shape adds a mesh, and Capture comes last because it steps the frame that is saved.
 * Lit surfaces are judged by counting pixels in loose colour ranges, since shading varies; the
 * background and overlays are compared exactly. Each test starts with its own window from SetUp.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderService.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A headless run with an offscreen window: fixed frame steps, real drawing.
class WindowedFrame : public EngineTest {
protected:
    // Without a GL context the test is skipped, not failed: the macro returns from SetUp at once,
    // so shot stays empty, and gtest then leaves out the test body.
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        WindowOptions w;
        w.offscreen = true;
        if (!RenderService::Current().OpenWindow(w, &error))
            GTEST_SKIP() << "no offscreen GL context: " << error;
        std::filesystem::create_directories(dataDir);
        shot = (dataDir / "frame.png").string();
    }

    // The material is assigned as shared, so shapes given the same pointer change colour together.
    // The renderer is returned so that a test can go on to hide it or recolour it.
    MeshRenderer* Shape(MeshKind kind, Vector3 at, Material* m) {
        auto* r = GameObject::Create(EnumName(kind))->AddComponent<MeshRenderer>();
        r->mesh = kind;
        r->transform().SetPosition(at);
        r->sharedMaterial = m;
        return r;
    }

    // Must run before a test passes red or blue to Shape, as both are null until then. The camera
    // stands at z = -8 and looks down towards the origin, so +x is on the right of the picture.
    void Stage() {
        Camera* cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->transform().SetPosition({0, 5, -8});
        cam->transform().LookAt({0, 0.5f, 0});
        cam->backgroundColor = Color(0.1f, 0.1f, 0.1f);
        Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
        sun->transform().SetRotation(Quaternion::Euler(50, 30, 0));
        Material* ground = Material::Create("ground");
        ground->color = Color::gray();
        Shape(MeshKind::Plane, {0, 0, 0}, ground);
        red = Material::Create("red");
        red->color = Color(0.9f, 0.1f, 0.1f);
        blue = Material::Create("blue");
        blue->color = Color(0.1f, 0.2f, 0.95f);
    }

    // The screenshot is asked for before the frame is stepped and read after it. The expectations
    // here do not end the test, so null can come back and callers assert on the result. A second
    // call writes over the same path.
    std::shared_ptr<Texture2D> Capture() {
        EXPECT_TRUE(RenderService::Current().SaveScreenshot(shot));
        Frames(1);
        std::string error;
        auto image = Texture2D::LoadFromFile(shot, &error);
        // The last logged error joins the message; the empty check is needed because back() on an
        // empty list is undefined.
        EXPECT_TRUE(image) << error << " / "
                           << (log.Texts(LogLevel::Error).empty() ? "" : log.Texts(LogLevel::Error).back());
        return image;
    }

    // A bool adds as 0 or 1, so the sum is the number of matching pixels.
    static int Count(const Texture2D& t, bool (*match)(Texture2D::Pixel)) {
        int n = 0;
        for (auto p : t.GetPixels()) n += match(p);
        return n;
    }
    // These ranges leave room for shading while keeping greys out: a pixel with equal channels
    // cannot have one above 120 and another below 70. The grey ground and the background of 26,
    // 26, 26 therefore never count.
    static bool Red(Texture2D::Pixel p) { return p.r > 120 && p.g < 70 && p.b < 70; }
    static bool Blue(Texture2D::Pixel p) { return p.b > 120 && p.r < 70 && p.g < 90; }
    static bool Green(Texture2D::Pixel p) { return p.g > 150 && p.r < 70 && p.b < 70; }

    std::string shot;
    Material* red = nullptr;
    Material* blue = nullptr;
};

TEST_F(WindowedFrame, TheScreenIsTheWindowsDrawable) {
    // SetUp names no size, so this is what a window gets by default. The pixel positions used in
    // the tests below rely on it.
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
}

TEST_F(WindowedFrame, DrawsTheCamerasViewOfTheRenderersAndSavesIt) {
    Stage();
    Shape(MeshKind::Box, {-1.2f, 0.5f, 0}, red);
    Shape(MeshKind::Sphere, {1.2f, 0.5f, 0}, blue);
    auto image = Capture();
    ASSERT_TRUE(image);
    // Rows count up from the bottom: y = 955 of 960 is near the top edge. The background of 0.1 is
    // stored as 26, since 0.1 × 255 = 25.5 rounds up.
    ASSERT_EQ(image->width(), 540);
    EXPECT_GT(Count(*image, Red), 2000);
    EXPECT_GT(Count(*image, Blue), 2000);
    // The camera's background at the top of the picture.
    EXPECT_EQ(image->GetPixel(270, 955), (Texture2D::Pixel{26, 26, 26, 255}));
    // The red box is left of the blue sphere, as the camera looks along +z.
    long redX = 0, blueX = 0;
    int reds = 0, blues = 0;
    // Sums the columns of the red and of the blue pixels, so that dividing by their number gives
    // the mean column of each shape.
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) {
            auto p = image->GetPixel(x, y);
            if (Red(p)) redX += x, ++reds;
            if (Blue(p)) blueX += x, ++blues;
        }
    EXPECT_LT(redX / reds, blueX / blues);
}

TEST_F(WindowedFrame, ARenderersOwnMaterialRecoloursOnlyIt) {
    Stage();
    Shape(MeshKind::Box, {-1.2f, 0.5f, 0}, red);
    MeshRenderer* other = Shape(MeshKind::Box, {1.2f, 0.5f, 0}, red);
    // material() has to give this renderer a material of its own. If it handed back the shared
    // one, both boxes would turn green and the red count would fail.
    other->material()->color = Color(0.1f, 0.9f, 0.1f);
    auto image = Capture();
    ASSERT_TRUE(image);
    EXPECT_GT(Count(*image, Red), 2000);
    EXPECT_GT(Count(*image, Green), 2000);
}

TEST_F(WindowedFrame, HiddenAndDisabledRenderersAreNotDrawn) {
    Stage();
    // Two ways to hide a shape: the box's whole object is deactivated, while the sphere's object
    // stays active and just its renderer is switched off.
    Shape(MeshKind::Box, {-1.2f, 0.5f, 0}, red)->gameObject().SetActive(false);
    Shape(MeshKind::Sphere, {1.2f, 0.5f, 0}, blue)->SetEnabled(false);
    auto image = Capture();
    ASSERT_TRUE(image);
    EXPECT_EQ(Count(*image, Red), 0);
    EXPECT_EQ(Count(*image, Blue), 0);
}

TEST_F(WindowedFrame, OverlaysDrawOverTheSceneInOrder) {
    Stage();
    Shape(MeshKind::Box, {0, 0.5f, 0}, red);
    int token = RenderService::Current().AddOverlay(
        [](Canvas2D& c) {
            c.DrawQuad({0, 0, 540, 960}, Color(0.1f, 0.2f, 0.95f));
        },
        1);
    // This token is not kept, so the green corner square is still there in the second capture,
    // clear of the box in the middle.
    RenderService::Current().AddOverlay([](Canvas2D& c) { c.DrawQuad({0, 0, 100, 100}, Color::green()); }, 2);
    auto image = Capture();
    ASSERT_TRUE(image);
    EXPECT_EQ(Count(*image, Red), 0) << "covered by the full-screen overlay";
    EXPECT_EQ(image->GetPixel(50, 50), (Texture2D::Pixel{0, 255, 0, 255})) << "the later overlay on top";
    RenderService::Current().RemoveOverlay(token);
    // A new frame is needed after the removal; the red box must show again.
    image = Capture();
    ASSERT_TRUE(image);
    EXPECT_GT(Count(*image, Red), 1000);
}

TEST_F(WindowedFrame, ParticlesAndSpritesShow) {
    Stage();
    auto* fx = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    fx->transform().SetPosition({0, 1, 0});
    fx->startSpeed = 0.5f;
    fx->startSize = 0.6f;
    fx->startLifetime = 5.0f;
    fx->burstCount = 30;
    fx->blendMode = ParticleBlend::Alpha;
    // Equal start and end colours keep the particles green at any age, so the count does not
    // depend on when the picture is taken.
    fx->startColor = fx->endColor = Color(0.1f, 0.95f, 0.1f);
    auto* ring = GameObject::Create("ring")->AddComponent<SpriteRenderer>();
    ring->transform().SetPosition({-2, 0.05f, 0});
    ring->transform().SetRotation(
        Quaternion::Euler(-90, 0, 0));  // facing the ground: sprites show both sides
    ring->size = {1.5f, 1.5f};
    ring->color = Color(0.9f, 0.1f, 0.1f, 1.0f);
    // Lets the system run and emit its burst before the capture steps one more frame.
    Frames(2);
    auto image = Capture();
    ASSERT_TRUE(image);
    EXPECT_GT(Count(*image, Green), 300);
    EXPECT_GT(Count(*image, Red), 300);
}

TEST_F(WindowedFrame, NoCameraGivesABlackFrame) {
    // Stage is left out on purpose, so there is no camera. Its background would give 26, not 0, at
    // these two points near opposite corners.
    auto image = Capture();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixel(10, 10), (Texture2D::Pixel{0, 0, 0, 255}));
    EXPECT_EQ(image->GetPixel(500, 900), (Texture2D::Pixel{0, 0, 0, 255}));
}

}  // namespace
