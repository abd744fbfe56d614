/*
 * Renders real interface elements through the render service and judges them by the pixels of a
 * saved screenshot. The fixture opens the offscreen window, places a camera on a black background
 * and makes a canvas of the screen's size. A test then adds elements, calls Capture and counts or
 * samples colours in the returned picture. Where no GL context can be had, the tests are skipped
 * instead of failing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTest.h"

using namespace engine;

namespace {
// The interface drawn into a small offscreen window and read back.
class UiDrawing : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        WindowOptions w;
        w.offscreen = true;
        w.width = 100;
        w.height = 200;
        std::string error;
        // Skipping here returns from SetUp before the canvas exists; the test body is then not
        // run, so it never meets the null canvas.
        if (!RenderService::Current().OpenWindow(w, &error))
            GTEST_SKIP() << "no offscreen GL context: " << error;
        std::filesystem::create_directories(dataDir);
        Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->transform().SetPosition({0, 0, -10});
        camera->backgroundColor = Color::black();
        // The reference resolution equals the actual screen size, so element sizes in these tests
        // can be read as pixels. The size is read after the window has been opened.
        canvas =
            MakeCanvas("UI", {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    }
    // Asks for the screenshot first and runs a frame before reading the file, so the request has a
    // frame in which to be carried out. Every capture uses the same file name, so a picture must
    // be loaded before the next one is taken. A failed load is only a non-fatal failure here and
    // returns null, which is why callers assert on the result.
    std::shared_ptr<Texture2D> Capture() {
        std::string shot = (dataDir / "ui.png").string();
        EXPECT_TRUE(RenderService::Current().SaveScreenshot(shot));
        Frames(1);
        auto picture = Texture2D::LoadFromFile(shot);
        EXPECT_TRUE(picture);
        return picture;
    }
    static int Count(const Texture2D& t, bool (*match)(Texture2D::Pixel)) {
        int n = 0;
        for (auto p : t.GetPixels()) n += match(p);
        return n;
    }
    // The tight limits on the other two channels leave out blended edge pixels, while Lit below
    // accepts partly covered glyph edges as well.
    static bool Red(Texture2D::Pixel p) { return p.r > 200 && p.g < 40 && p.b < 40; }
    static bool Green(Texture2D::Pixel p) { return p.g > 200 && p.r < 40 && p.b < 40; }
    static bool Lit(Texture2D::Pixel p) { return p.r > 100 || p.g > 100 || p.b > 100; }
    Canvas* canvas = nullptr;
};
}  // namespace

TEST_F(UiDrawing, AFilledImageCoversItsShareOfTheScreen) {
    // Anchors from {0, 0} to {1, 1} with a zero size delta stretch the bar over the whole canvas.
    Image* bar = MakeRect("Bar", *canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                     ->gameObject()
                     .AddComponent<Image>();
    bar->color = Color::red();
    bar->imageType = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0.25f;
    auto shot = Capture();
    ASSERT_TRUE(shot);
    int w = shot->width(), h = shot->height();
    EXPECT_TRUE(Red(shot->GetPixel(w / 8, h / 2)));
    EXPECT_FALSE(Red(shot->GetPixel(w / 2, h / 2)));
    // In a 100 x 200 picture a quarter is 5000 pixels and the tolerance is 400. The samples above
    // lie at x = 12, inside the fill, and x = 50, outside it.
    EXPECT_NEAR(Count(*shot, Red), w * h / 4, w * h / 50);
}

TEST_F(UiDrawing, ALaterSiblingIsDrawnOverAnEarlierOne) {
    auto* below = MakeImage("Below", *canvas, {0, 0}, {40, 40});
    below->color = Color::red();
    auto* above = MakeImage("Above", *canvas, {0, 0}, {20, 20});
    above->color = Color::green();
    auto shot = Capture();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Green(shot->GetPixel(shot->width() / 2, shot->height() / 2)));
    // The smaller green square must leave a red border visible, which proves that the lower image
    // was drawn at all.
    EXPECT_GT(Count(*shot, Red), 0);
}

TEST_F(UiDrawing, FullyTransparentColourTagsHideTheirCharacters) {
    Text* label = MakeBox("Label", *canvas, {0, 0}, {100, 60})->gameObject().AddComponent<Text>();
    label->fontSize = 30;
    label->color = Color::white();
    label->text = "WW";
    auto shown = Capture();
    ASSERT_TRUE(shown);
    int lit = Count(*shown, Lit);
    EXPECT_GT(lit, 20);
    label->text = "W<color=#00000000>W</color>";
    auto half = Capture();
    ASSERT_TRUE(half);
    // One of two equal letters should leave about half the lit pixels. The bounds of a quarter and
    // three quarters allow for edge blending: with 400 lit before, anything from 101 to 299
    // passes.
    EXPECT_LT(Count(*half, Lit), lit * 3 / 4);
    EXPECT_GT(Count(*half, Lit), lit / 4);
}

TEST_F(UiDrawing, AWorldSpaceCanvasIsDrawnWhereTheCameraSeesIt) {
    GameObject* bar = GameObject::Create("HPBar");
    bar->AddComponent<RectTransform>()->SetSizeDelta({200, 100});
    bar->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    bar->AddComponent<Image>()->color = Color::green();
    bar->transform().SetLocalScale({0.01f, 0.01f, 0.01f});  // 2 x 1 units at the origin, 10 in front
    auto shot = Capture();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Green(shot->GetPixel(shot->width() / 2, shot->height() / 2)));
    EXPECT_FALSE(Green(shot->GetPixel(2, 2)));
}
