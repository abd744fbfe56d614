/*
 * Checks painting on a board by a simulated finger, from the screen position through the camera
 * ray and texture coordinates to the painted pixels and the events raised. The fixture wires
 * camera, board, material and painter; tests call Init(), then ActivatePaintMode(), and let frames
 * run while the converter's static press state is set. Paint inside the target counts as progress
 * and paint outside it as overcut. The event handlers collect what was reported so that it can be
 * compared frame by frame.
 */
#include "zelk/gameplay/manipulation/MeshPainter.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineTest.h"
#include "zelk/extensions/PixelExtender.h"
#include "zelk/gameplay/camera/CamKeep.h"
#include "zelk/gameplay/input_recognition/TouchPointToActionPointConverter.h"

using namespace engine;
using ZELK::CamKeep;
using ZELK::MeshPainter;
using Converter = ZELK::TouchPointToActionPointConverter;

namespace {
// A 4 x 4 quad 5 ahead of the camera, filling the middle of a 1080 x 1920 screen. Its 64 x 64 paint
// texture marks the left half (u < 0.5) as the target; the top eighth may not be painted.
class BoardPainting : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* cameraObject = GameObject::Create("Camera");
        cameraObject->transform().SetPosition({0, 0, -5});
        camera = cameraObject->AddComponent<Camera>();
        cameraObject->AddComponent<CamKeep>();
        auto* board = GameObject::Create("Board");
        board->transform().SetLocalScale({4, 4, 1});
        board->AddComponent<MeshCollider>()->mesh = MeshColliderSource::Quad;
        renderer = board->AddComponent<MeshRenderer>();
        renderer->mesh = MeshKind::Quad;
        // One picture serves as both paint and mask texture: red marks the target columns 0 to 31,
        // alpha the paintable rows 0 to 55.
        auto picture = std::make_shared<Texture2D>(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                picture->SetPixel(x, y,
                                  {static_cast<std::uint8_t>(x < 32 ? 255 : 0), 90, 200,
                                   static_cast<std::uint8_t>(y < 56 ? 255 : 0)});
        renderer->material()->SetTexture("_PaintTex", picture);
        renderer->material()->SetTexture("_MaskTex", picture);
        painter = board->AddComponent<MeshPainter>();
        painter->mrend = renderer;
        painter->maskTextureID = "_MaskTex";
        painter->texPaint.paintTexName = "_PaintTex";
        painter->texPaint.brushCoreRadius_PixPercentage = 5;
        // The handlers are attached before a test calls Init(), otherwise the ready event would be
        // missed.
        painter->onProgressMade.Add([this](float p) { heardProgress.push_back(p); });
        painter->onBrushActive.Add([this](bool active, const RaycastHit&) { brushActive.push_back(active); });
        painter->onOutOfBoundHit.Add([this] { ++outOfBound; });
        painter->onReadyToPaint.Add([this] { ++ready; });
    }
    // The screen point over texture coordinates (u, v) of the board.
    Vector2 ScreenAt(float u, float v) {
        // Undoes the board's scale of 4 around its centre: (0.25, 0.4) is world (-1, -0.4, 0),
        // which the camera then projects.
        Vector3 p = camera->WorldToScreenPoint({(u - 0.5f) * 4, (v - 0.5f) * 4, 0});
        return {p.x, p.y};
    }
    // The press state is static and stays on after the frames have run; a test that needs the
    // finger up must clear it.
    void PressAt(float u, float v, int frames) {
        Converter::isPressed = true;
        Converter::targetMousePos = ScreenAt(u, v);
        Frames(frames);
    }
    // Recomputes the target's share of the paint from the raw pixels, as an independent check on
    // the progress the painter keeps.
    float PaintInTarget() {
        float sum = 0;
        for (size_t i = 0; i < painter->texPaint.paintedNess.size(); ++i)
            if (painter->validMask()[i]) sum += painter->texPaint.paintedNess[i];
        return sum;
    }
    Camera* camera = nullptr;
    MeshRenderer* renderer = nullptr;
    MeshPainter* painter = nullptr;
    std::vector<float> heardProgress;
    std::vector<bool> brushActive;
    int outOfBound = 0;
    int ready = 0;
};
}  // namespace

TEST_F(BoardPainting, InitCountsTheTargetAndSwitchesPaintModeOnTheMaterial) {
    ASSERT_TRUE(painter->Init());
    EXPECT_EQ(ready, 1);
    // Both halves are counted over the full height, 2048 pixels each, including the top rows that
    // the paintable mask leaves out.
    EXPECT_EQ(painter->countMax_in, 32 * 64);
    EXPECT_EQ(painter->countMax_out, 32 * 64);
    EXPECT_EQ(ZELK::PixelExtender::CountActivePixels(painter->paintableMask()), 64 * 56);
    painter->ActivatePaintMode(true);
    EXPECT_EQ(painter->paintMaterial()->GetFloat("_PaintMode"), 1);
    painter->ActivatePaintMode(false);
    EXPECT_EQ(painter->paintMaterial()->GetFloat("_PaintMode"), 0);
}

TEST_F(BoardPainting, PaintingTheTargetRaisesARunningCoverage) {
    painter->Init();
    painter->ActivatePaintMode(true);
    // Column 16 lies in the middle of the target, and the brush is small enough not to reach
    // column 32, so no overcut arises.
    PressAt(0.25f, 0.4f, 3);
    ASSERT_EQ(heardProgress.size(), 3u);
    EXPECT_GT(painter->progress, 0);
    EXPECT_LT(heardProgress[0], heardProgress[2]);
    EXPECT_EQ(painter->overcutRatio, 0);
    // Progress is the summed paint strength over the target's pixel count, so a half-painted pixel
    // counts as half.
    EXPECT_NEAR(painter->progress, PaintInTarget() / painter->countMax_in, 1e-5f);
    EXPECT_EQ(brushActive, (std::vector<bool>{true, true, true}));
}

TEST_F(BoardPainting, PaintingOnlyOutsideTheTargetRaisesTheOvercutAlone) {
    painter->Init();
    painter->ActivatePaintMode(true);
    // Column 51 is far enough to the right that the brush does not touch the target.
    PressAt(0.8f, 0.4f, 4);
    EXPECT_GT(painter->overcutRatio, 0);
    EXPECT_EQ(painter->progress, 0);
}

TEST_F(BoardPainting, WhereThePaintMayNotGoTheHitIsOutOfBounds) {
    painter->Init();
    painter->ActivatePaintMode(true);
    // v 0.95 is row 60, above the last paintable row 55. The event comes once per frame, and no
    // progress is reported.
    PressAt(0.25f, 0.95f, 2);
    EXPECT_EQ(outOfBound, 2);
    EXPECT_TRUE(heardProgress.empty());
}

TEST_F(BoardPainting, NothingIsPaintedWithoutAPressPaintModeOrAHit) {
    painter->Init();
    PressAt(0.25f, 0.4f, 1);  // paint mode off
    painter->ActivatePaintMode(true);
    Converter::isPressed = false;
    Frames(1);
    EXPECT_EQ(PaintInTarget(), 0);
    Converter::isPressed = true;
    Converter::targetMousePos = {5, 5};  // off the board
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "miss"));
    // One report for each of the three frames: paint mode off, no press, and a ray that misses the
    // board.
    EXPECT_EQ(brushActive, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(heardProgress.empty());
}

TEST_F(BoardPainting, TheSubImageValuesOfTheMaterialMoveTheBrush) {
    renderer->material()->SetFloat("_AnchorX", 0.5f);  // the brush lands half a texture to the left
    painter->Init();
    painter->ActivatePaintMode(true);
    // The finger is at u 0.8, over the right half, but the brush lands at 0.8 - 0.5 = 0.3, inside
    // the target; hence progress and no overcut.
    PressAt(0.8f, 0.4f, 2);
    EXPECT_GT(painter->progress, 0);
    EXPECT_EQ(painter->overcutRatio, 0);
}
