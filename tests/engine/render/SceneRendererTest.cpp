#include "engine/render/SceneRenderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GlTextures.h"
#include "engine/render/GlWindow.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace engine::internal {
namespace {

// An offscreen 540 x 960 view from z = -3 along +z at unlit, flat-coloured items.
class SceneDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        WindowOptions options;
        options.offscreen = true;
        window_ = GlWindow::Create(options, &error);
        if (!window_) GTEST_SKIP() << "no offscreen GL context: " << error;
        scene_ = SceneRenderer::Create(window_->contextId(), &error);
        ASSERT_TRUE(scene_) << error;
    }
    Texture2D Draw(const DrawItem& item) {
        SceneFrame f;
        f.camera.position = {0, 0, -3};
        f.background = {0, 0, 0, 1};
        f.items.push_back(item);
        scene_->Draw(f, 0, 0, 540, 960);
        return window_->ReadPixels();
    }
    static DrawItem Unlit(glm::vec4 color) {
        DrawItem item;
        item.lit = false;
        item.castShadows = false;
        item.color = color;
        return item;
    }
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
    Texture2D shot = Draw(item);
    EXPECT_EQ(shot.GetPixel(270, 400), (Texture2D::Pixel{0, 255, 0, 255}));
    EXPECT_EQ(shot.GetPixel(100, 700), (Texture2D::Pixel{0, 0, 0, 255})) << "not a sphere either";
    for (Vector3& v : triangle.vertices) v.x += 5;  // out of view
    triangle.MarkChanged();
    EXPECT_EQ(Draw(item).GetPixel(270, 400), (Texture2D::Pixel{0, 0, 0, 255}));
    triangle.triangles = {0, 1, 7};  // a missing vertex: the triangle is left out
    triangle.MarkChanged();
    EXPECT_EQ(Draw(item).GetPixel(270, 400), (Texture2D::Pixel{0, 0, 0, 255}));
}

TEST_F(SceneDrawing, APictureChangedInARectangleUploadsOnlyThatAndShowsIt) {
    Texture2D picture(64, 64, {255, 0, 0, 255});
    DrawItem item = Unlit({1, 1, 1, 1});
    item.mesh = MeshKind::Quad;
    item.model = glm::scale(glm::mat4(1.0f), {2, 2, 1});
    item.texture = &picture;
    EXPECT_EQ(Draw(item).GetPixel(270, 480), (Texture2D::Pixel{255, 0, 0, 255}));
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x) picture.SetPixel(x, y, {0, 0, 255, 255});
    picture.Apply(Texture2D::Region{16, 16, 32, 32});
    std::size_t before = GlTextures::bytesUploaded();
    Texture2D shot = Draw(item);
    EXPECT_EQ(GlTextures::bytesUploaded() - before, 32u * 32 * 4);
    EXPECT_EQ(shot.GetPixel(270, 480), (Texture2D::Pixel{0, 0, 255, 255}));
    // Half the view's height at that depth is 3 × tan 30° = 1.73 units; 0.75 up is red, outside the middle
    // half.
    int edge = 480 + static_cast<int>(480 * 0.75 / 1.7320508);
    EXPECT_EQ(shot.GetPixel(270, edge), (Texture2D::Pixel{255, 0, 0, 255})) << "outside the rectangle";
}

}  // namespace engine::internal
