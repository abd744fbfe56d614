/*
 * Draws hand-built frames into an offscreen window and checks the pixels read back. SceneDrawing
 * owns the window and the scene renderer and draws single unlit items, whose colours can be
 * compared exactly. OffscreenScene adds the interface renderer on the same context and a fuller
 * lit scene, judged mostly by counting pixels. The scene is drawn before the canvas, which goes on
 * top, and a picture is read after the draws it should show.
 */
#include "engine/render/SceneRenderer.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>

#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Canvas2D.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/GlTextures.h"
#include "engine/render/GlWindow.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace engine::internal {
namespace {

// An offscreen 540 x 960 view from z = -3 along +z at unlit, flat-coloured items.
class SceneDrawing : public ::testing::Test {
protected:
    // The window comes first because the renderer is made for its context. A missing context skips
    // the test, but a renderer that cannot be made on a working context is a failure.
    void SetUp() override {
        std::string error;
        WindowOptions options;
        options.offscreen = true;
        window_ = GlWindow::Create(options, &error);
        if (!window_) GTEST_SKIP() << "no offscreen GL context: " << error;
        scene_ = SceneRenderer::Create(window_->contextId(), &error);
        ASSERT_TRUE(scene_) << error;
    }
    // The frame copies the item, but the mesh and picture it points to stay with the test and must
    // outlive the call. At the origin, 3 units away, one unit covers about 277 pixels.
    Texture2D Draw(const DrawItem& item) {
        SceneFrame f;
        f.camera.position = {0, 0, -3};
        f.background = {0, 0, 0, 1};
        f.items.push_back(item);
        scene_->Draw(f, 0, 0, 540, 960);
        return window_->ReadPixels();
    }
    // Without lighting the colour reaches the screen unshaded, which is what allows exact
    // comparisons.
    static DrawItem Unlit(glm::vec4 color) {
        DrawItem item;
        item.lit = false;
        item.castShadows = false;
        item.color = color;
        return item;
    }
    // Members are destroyed in reverse order, so the renderer goes before the window whose context
    // it uses. Keep the window first.
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace

TEST_F(SceneDrawing, AMeshMadeInCodeIsDrawnInsteadOfTheBuiltInOneAndRedrawnWhenChanged) {
    Mesh triangle;
    triangle.vertices = {{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}};  // wound to face the camera
    triangle.triangles = {0, 1, 2};
    DrawItem item = Unlit({0, 1, 0, 1});
    item.mesh = MeshKind::Sphere;
    item.customMesh = &triangle;
    // Pixel (270, 400) lies 80 pixels below the middle, about 0.29 units, well inside the
    // triangle.
    Texture2D shot = Draw(item);
    EXPECT_EQ(shot.GetPixel(270, 400), (Texture2D::Pixel{0, 255, 0, 255}));
    EXPECT_EQ(shot.GetPixel(100, 700), (Texture2D::Pixel{0, 0, 0, 255})) << "not a sphere either";
    for (Vector3& v : triangle.vertices) v.x += 5;  // out of view
    // Tells the renderer that the geometry it has already drawn is out of date. The next draw also
    // shows that the mesh replaces the sphere, since a sphere at the origin would still cover this
    // pixel.
    triangle.MarkChanged();
    EXPECT_EQ(Draw(item).GetPixel(270, 400), (Texture2D::Pixel{0, 0, 0, 255}));
    triangle.triangles = {0, 1, 7};  // a missing vertex: the triangle is left out
    triangle.MarkChanged();
    EXPECT_EQ(Draw(item).GetPixel(270, 400), (Texture2D::Pixel{0, 0, 0, 255}));
}

TEST_F(SceneDrawing, APictureChangedInARectangleUploadsOnlyThatAndShowsIt) {
    // The white item colour below leaves the picture's own colours as they are.
    Texture2D picture(64, 64, {255, 0, 0, 255});
    DrawItem item = Unlit({1, 1, 1, 1});
    item.mesh = MeshKind::Quad;
    // The quad then spans -1 to 1, so 32 texels cover one unit and texels 16 to 47 cover the
    // middle from -0.5 to 0.5.
    item.model = glm::scale(glm::mat4(1.0f), {2, 2, 1});
    item.texture = &picture;
    EXPECT_EQ(Draw(item).GetPixel(270, 480), (Texture2D::Pixel{255, 0, 0, 255}));
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x) picture.SetPixel(x, y, {0, 0, 255, 255});
    picture.Apply(Texture2D::Region{16, 16, 32, 32});
    // The counter is a running total, so it is read after the first draw has uploaded the full
    // picture. The difference must then be 32 × 32 × 4 = 4096 bytes, not the 16384 of all 64 × 64
    // texels.
    std::size_t before = GlTextures::bytesUploaded();
    Texture2D shot = Draw(item);
    EXPECT_EQ(GlTextures::bytesUploaded() - before, 32u * 32 * 4);
    EXPECT_EQ(shot.GetPixel(270, 480), (Texture2D::Pixel{0, 0, 255, 255}));
    // Half the view's height at that depth is 3 × tan 30° = 1.73 units; 0.75 up is red, outside the middle
    // half.
    int edge = 480 + static_cast<int>(480 * 0.75 / 1.7320508);
    EXPECT_EQ(shot.GetPixel(270, edge), (Texture2D::Pixel{255, 0, 0, 255})) << "outside the rectangle";
}

namespace {

struct PixelCounts {
    int red = 0, blue = 0, green = 0, background = 0;
};

// The three colour ranges exclude one another and tolerate shading, whereas the background has to
// match exactly. Blue allows more green than red does, because the blue sphere's own colour has
// some.
PixelCounts Count(const Texture2D& image, Texture2D::Pixel background) {
    PixelCounts c;
    for (const Texture2D::Pixel& p : image.GetPixels()) {
        if (p.r > 120 && p.g < 70 && p.b < 70) ++c.red;
        if (p.b > 120 && p.r < 70 && p.g < 90) ++c.blue;
        if (p.g > 180 && p.r < 60 && p.b < 60) ++c.green;
        if (p == background) ++c.background;
    }
    return c;
}

// The same view with the interface renderer beside the scene's.
class OffscreenScene : public SceneDrawing {
protected:
    void SetUp() override {
        SceneDrawing::SetUp();
        // A skip or a failed assert in the base SetUp returns from that function alone, so control
        // comes back here. Without this check a null window would be used below.
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        canvas_ = CanvasRenderer::Create(window_->contextId(), &error);
        ASSERT_TRUE(canvas_) << error;
    }

    static SceneFrame TwoShapes() {
        SceneFrame f;
        f.camera.position = {0.0f, 4.0f, -7.0f};
        // The direction is the camera's position negated, so it looks straight at the origin.
        f.camera.rotation =
            glm::quatLookAtLH(glm::normalize(glm::vec3(0.0f, -4.0f, 7.0f)), glm::vec3(0, 1, 0));
        f.camera.fieldOfView = 50.0f;
        f.background = {0.1f, 0.1f, 0.1f, 1.0f};
        // The light is optional and has to be filled before its direction can be set through the
        // arrow.
        f.light = LightSetup{};
        f.light->direction = glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));
        DrawItem ground;
        ground.mesh = MeshKind::Plane;
        ground.color = {0.5f, 0.5f, 0.5f, 1.0f};
        f.items.push_back(ground);
        DrawItem box;
        box.mesh = MeshKind::Box;
        box.model = glm::translate(glm::mat4(1.0f), {-1.2f, 0.5f, 0.0f});
        box.color = {0.9f, 0.15f, 0.1f, 1.0f};
        f.items.push_back(box);
        DrawItem sphere;
        sphere.mesh = MeshKind::Sphere;
        sphere.model = glm::scale(glm::translate(glm::mat4(1.0f), {1.2f, 0.6f, 0.0f}), glm::vec3(1.2f));
        sphere.color = {0.1f, 0.2f, 0.95f, 1.0f};
        f.items.push_back(sphere);
        // These stand behind the pair and share the box's colour, so they add to the red count.
        // Their x comes from the numeric value of MeshKind: reordering that enum moves them.
        for (MeshKind k : {MeshKind::Capsule, MeshKind::Cylinder, MeshKind::Cone}) {
            DrawItem it;
            it.mesh = k;
            it.model = glm::translate(glm::mat4(1.0f), {static_cast<float>(k) * 1.5f - 4.5f, 1.0f, 3.0f});
            it.color = {0.9f, 0.15f, 0.1f, 1.0f};
            f.items.push_back(it);
        }
        return f;
    }

    std::unique_ptr<CanvasRenderer> canvas_;
};

TEST_F(OffscreenScene, RendersBothColoursOfTheMeshesIntoThePng) {
    EXPECT_EQ(window_->drawableWidth(), 540);
    EXPECT_EQ(window_->drawableHeight(), 960);
    scene_->Draw(TwoShapes(), 0, 0, window_->drawableWidth(), window_->drawableHeight());
    Texture2D frame = window_->ReadPixels();

    // The process id keeps test runs going on at the same time from writing over each other's
    // file.
    auto path = std::filesystem::temp_directory_path() /
                ("lanesiege_render_scene_test-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(frame.SavePng(path.string(), &error)) << error;
    auto loaded = Texture2D::LoadFromFile(path.string(), &error);
    ASSERT_TRUE(loaded) << error;
    // Removed before the size checks, so a failure there leaves no file behind. Setting KEEP_PNG
    // to any value keeps it for a look.
    if (!std::getenv("KEEP_PNG")) std::filesystem::remove(path);
    ASSERT_EQ(loaded->width(), 540);
    ASSERT_EQ(loaded->height(), 960);

    PixelCounts c = Count(*loaded, {26, 26, 26, 255});
    // Of 518400 pixels, the shapes must each pass 2592 and the background must lie between 25920
    // and 466560. The upper limit catches a frame in which little but the background was drawn.
    const int total = 540 * 960;
    EXPECT_GT(c.red, total / 200) << "red box missing";
    EXPECT_GT(c.blue, total / 200) << "blue sphere missing";
    EXPECT_GT(c.background, total / 20) << "background not cleared";
    EXPECT_LT(c.background, total * 9 / 10) << "ground missing";
    // The saved file is top row first: the ground lies in the lower half of the picture.
    EXPECT_NE(loaded->GetPixel(270, 5), (Texture2D::Pixel{26, 26, 26, 255}));
}

TEST_F(OffscreenScene, ShadowsDarkenTheGroundBesideTheShapes) {
    SceneFrame lit = TwoShapes();
    // The single difference between the two frames, so a darker pixel can come from nothing but
    // shadow. The other frame keeps the light's default.
    lit.light->shadows = false;
    scene_->Draw(lit, 0, 0, 540, 960);
    Texture2D without = window_->ReadPixels();
    scene_->Draw(TwoShapes(), 0, 0, 540, 960);
    Texture2D with = window_->ReadPixels();
    int darker = 0;
    // Compares the same pixel in both pictures, with a margin of 20 so that slight differences do
    // not count. The sum is done in int and cannot wrap around.
    for (size_t i = 0; i < with.GetPixels().size(); ++i)
        if (with.GetPixels()[i].r + 20 < without.GetPixels()[i].r) ++darker;
    EXPECT_GT(darker, 1000);
}

TEST_F(OffscreenScene, DrawsParticlesAndTheInterfaceOverTheScene) {
    SceneFrame f = TwoShapes();
    ParticleDraw sparks;
    sparks.blend = ParticleBlend::Alpha;
    for (int i = 0; i < 5; ++i)
        sparks.sprites.push_back({{0.0f, 1.0f + 0.3f * i, 0.0f}, 0.8f, 0.0f, {0, 1, 0, 1}});
    f.particles.push_back(sparks);
    scene_->Draw(f, 0, 0, 540, 960);
    // Counted before the canvas is drawn, because the canvas adds green of its own.
    PixelCounts particlesOnly = Count(window_->ReadPixels(), {26, 26, 26, 255});
    EXPECT_GT(particlesOnly.green, 200);

    Canvas2D canvas(540, 960);
    canvas.DrawQuad({20, 20, 100, 60}, {0, 1, 0, 1});
    // The quad below spans y from 400 to 800 and is cut at 480, so the pixel at y = 450 is green
    // and the one at 520 is not.
    canvas.PushClipRect({0, 0, 540, 480});
    canvas.DrawQuad({200, 400, 100, 400}, {0, 1, 0, 1});  // half of it is clipped away
    canvas.PopClipRect();
    // Half filled, the quad covers x from 400 to 450: the pixel at 425 is green, and the one at
    // 475 keeps the scene.
    canvas.DrawFilledQuad({400, 20, 100, 100}, {0, 1, 0, 1}, FillMethod::Horizontal, 0, 0.5f, true);
    TextStyle style;
    style.fontSize = 40;
    canvas.DrawText({20, 860, 500, 80}, "Lane <color=#00FF00>Siege</color>", Color::white(), style);
    canvas_->Draw(canvas, 540, 960);
    Texture2D image = window_->ReadPixels();
    EXPECT_EQ(image.GetPixel(70, 50), (Texture2D::Pixel{0, 255, 0, 255}));
    EXPECT_EQ(image.GetPixel(250, 450), (Texture2D::Pixel{0, 255, 0, 255}));
    EXPECT_NE(image.GetPixel(250, 520), (Texture2D::Pixel{0, 255, 0, 255}));
    EXPECT_EQ(image.GetPixel(425, 70), (Texture2D::Pixel{0, 255, 0, 255}));
    EXPECT_NE(image.GetPixel(475, 70), (Texture2D::Pixel{0, 255, 0, 255}));
    int white = 0, green = 0;
    // Searches just the text's own rectangle. White comes from the untagged word and green from
    // the tagged one, which shows that the canvas handles colour tags.
    for (int y = 860; y < 940; ++y)
        for (int x = 20; x < 520; ++x) {
            Texture2D::Pixel p = image.GetPixel(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
            if (p.g > 200 && p.r < 60 && p.b < 60) ++green;
        }
    EXPECT_GT(white, 100) << "white text missing";
    EXPECT_GT(green, 100) << "green tagged text missing";
}

}  // namespace
}  // namespace engine::internal
