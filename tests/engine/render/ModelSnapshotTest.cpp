/*
 * Draws small pictures of a two-ball model and judges them by counting pixels of each colour. The
 * fixture builds the model under a switched-off root, each test sets the options and draws it, and
 * Count sorts the pixels into rough colour classes. The thresholds are loose, so shading and soft
 * edges may vary while wrong framing, colouring or visibility still fails.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelSnapshot.h"
#include "engine/render/Texture2D.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

// A model of two spheres stacked on each other: red below (y = 0.5), blue on top (y = 1.5).
class ModelPictures : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("Model");
        // The root stays off throughout, yet the tests expect its parts in the picture. Drawing
        // must therefore not require the tree to be active, although a part that is itself
        // switched off is left out.
        root->SetActive(false);
        low = Ball("Low", {0, 0.5f, 0}, Color(0.9f, 0.1f, 0.1f, 1));
        high = Ball("High", {0, 1.5f, 0}, Color(0.1f, 0.2f, 0.9f, 1));
    }
    MeshRenderer* Ball(const std::string& name, Vector3 at, Color c) {
        GameObject* go = GameObject::Create(name, &root->transform());
        go->transform().SetLocalPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = MeshKind::Sphere;
        // Each ball gets a material of its own, so setting one colour cannot change the other
        // ball.
        Material* m = Material::Create(name);
        m->color = c;
        r->sharedMaterial = m;
        return r;
    }
    struct Tally {
        int red = 0, blue = 0, green = 0, clear = 0, dark = 0;
    };
    // Pixels with an alpha from 1 to 199 fall in no class, which keeps half-covered edges out of
    // the counts. Opaque pixels of mixed colour are not counted either.
    static Tally Count(const Texture2D& t) {
        Tally n;
        for (const Texture2D::Pixel& p : t.GetPixels()) {
            if (p.a == 0) ++n.clear;
            if (p.a < 200) continue;
            if (p.r > 120 && p.g < 60 && p.b < 60) ++n.red;
            if (p.b > 120 && p.r < 60) ++n.blue;
            if (p.g > 120 && p.r < 60 && p.b < 60) ++n.green;
            if (p.r < 30 && p.g < 30 && p.b < 40) ++n.dark;
        }
        return n;
    }

    GameObject* root = nullptr;
    MeshRenderer* low = nullptr;
    MeshRenderer* high = nullptr;
};

TEST_F(ModelPictures, TheWholeModelIsFramedWithAnOutlineOnAClearBackground) {
    ModelSnapshot::Options o;
    o.size = 64;
    auto picture = ModelSnapshot::Draw(*root, o);
    ASSERT_EQ(picture->width(), 64);
    Tally n = Count(*picture);
    EXPECT_GT(n.red, 200);
    EXPECT_GT(n.blue, 200);
    EXPECT_GT(n.dark, 40) << "the rim";
    EXPECT_EQ(picture->GetPixel(0, 0).a, 0);
    // Blue above red: rows run bottom-up.
    EXPECT_GT(picture->GetPixel(32, 48).b, 120);
    EXPECT_GT(picture->GetPixel(32, 16).r, 120);
}

TEST_F(ModelPictures, APortraitFramesTheTopOfTheModelInsideACircle) {
    ModelSnapshot::Options o;
    o.size = 64;
    // Of a model 2 units high this is 0.9 units, less than the top ball's diameter of 1, so almost
    // no red may show.
    o.visibleFraction = 0.45f;
    o.circle = true;
    o.outline = 0.0f;
    o.background = Color(0, 1, 0, 1);
    Tally n = Count(*ModelSnapshot::Draw(*root, o));
    EXPECT_GT(n.blue, 1500) << "the top ball fills the frame";
    EXPECT_LT(n.red, 50);
    EXPECT_GT(n.green, 50) << "the background shows around it";
    // A circle touching the edges of a 64 by 64 picture leaves about 4096 - 3217 = 879 pixels
    // outside it, well above the 400 asked for.
    EXPECT_GT(n.clear, 4 * 100) << "the corners outside the circle are cleared";
}

TEST_F(ModelPictures, RecolouringAndHiddenPartsChangeThePicture) {
    high->gameObject().SetActive(false);
    ModelSnapshot::Options o;
    o.size = 48;
    // The callback's result replaces the colour of each drawn part, so the red ball that is left
    // must come out green with no red remaining.
    Tally n = Count(*ModelSnapshot::Draw(
        *root, o, [](const MeshRenderer&, Color) { return Color(0.1f, 0.9f, 0.1f, 1); }));
    EXPECT_EQ(n.blue, 0) << "an inactive part is not drawn";
    EXPECT_EQ(n.red, 0);
    EXPECT_GT(n.green, 300);
}

TEST_F(ModelPictures, AnEmptyTreeGivesThePlainBackground) {
    GameObject* empty = GameObject::Create("Empty");
    ModelSnapshot::Options o;
    o.size = 16;
    // With no renderer there are no bounds to frame, but a picture must still come back, fully
    // transparent under the default options.
    auto picture = ModelSnapshot::Draw(*empty, o);
    for (const Texture2D::Pixel& p : picture->GetPixels()) EXPECT_EQ(p.a, 0);
}

}  // namespace
}  // namespace engine
