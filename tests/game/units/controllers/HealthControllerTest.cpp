#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderService.h"
#include "engine/ui/RectTransform.h"
#include "game/GameController.h"
#include "game/MatchRunner.h"
#include "game/TeamController.h"
#include "game/units/controllers/HealthController.h"
#include "game/units/controllers/UnitController.h"
#include "game/units/controllers/UnitVisualController.h"
#include "support/EngineFixture.h"
#include "zelk/assets/ui/scripts/HPBarChunked.h"

using namespace engine;

namespace {

struct ScreenBox {
    float left = 1e30f, bottom = 1e30f, right = -1e30f, top = -1e30f;
    void Add(Vector3 screen) {
        left = std::min(left, screen.x);
        right = std::max(right, screen.x);
        bottom = std::min(bottom, screen.y);
        top = std::max(top, screen.y);
    }
};

// Every vertex of every part of the model, on screen.
ScreenBox ModelOnScreen(const UnitController& unit, const Camera& camera) {
    ScreenBox box;
    for (MeshRenderer* r : unit.visualCon->gameObject().GetComponentsInChildren<MeshRenderer>()) {
        Matrix4x4 m = r->transform().localToWorldMatrix();
        for (const auto& v : internal::BuildProceduralMesh(r->mesh).vertices)
            box.Add(
                camera.WorldToScreenPoint(m.MultiplyPoint3x4({v.position.x, v.position.y, v.position.z})));
    }
    return box;
}

ScreenBox BarOnScreen(ZELK::HPBarChunked& bar, const Camera& camera) {
    ScreenBox box;
    Rect r = bar.GetComponent<RectTransform>()->rect();
    for (float x : {r.xMin(), r.xMax()})
        for (float y : {r.yMin(), r.yMax()})
            box.Add(camera.WorldToScreenPoint(bar.transform().TransformPoint({x, y, 0})));
    return box;
}

struct Screen {
    int width, height;
};

class HealthBarPlacement : public EngineTest, public ::testing::WithParamInterface<Screen> {
protected:
    ApplicationOptions Options() override {
        ApplicationOptions o;
        o.screenWidth = GetParam().width;
        o.screenHeight = GetParam().height;
        return o;
    }
};

// The first main level in its whole-field view, with a wave out beside each castle.
TEST_P(HealthBarPlacement, EveryBarSitsAboveItsUnitAndInsideTheScreen) {
    MatchRunner::Options level;
    level.levelIndex = 4;
    std::string error;
    ASSERT_TRUE(MatchRunner::Load(*app, level, error)) << error;
    Frames(1);
    for (auto& [id, team] : GameController::Instance()->teamControllers) team->SpawnCreeps();
    Frames(30);  // past the spawn pop
    // Bars are placed for drawn frames: draw one, as a headless screenshot does.
    WindowOptions w;
    w.offscreen = true;
    w.width = GetParam().width;
    w.height = GetParam().height;
    if (!RenderService::Current().OpenWindow(w, &error)) GTEST_SKIP() << "no offscreen GL context: " << error;
    Frames(1);

    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const float width = static_cast<float>(GetParam().width), height = static_cast<float>(GetParam().height);
    int checked = 0;
    for (UnitController* unit : FindObjectsOfType<UnitController>()) {
        ZELK::HPBarChunked* bar = unit->healthCon ? unit->healthCon->healthBar.get() : nullptr;
        if (!unit->isAlive || !bar || !unit->visualCon) continue;
        SCOPED_TRACE(unit->gameObject().name);
        ScreenBox model = ModelOnScreen(*unit, *camera), shown = BarOnScreen(*bar, *camera);
        EXPECT_GE(shown.bottom, model.top - 0.5f) << "the bar clears the model";
        EXPECT_LT(shown.bottom, model.top + 0.01f * height) << "and stays close to it";
        float middle = (shown.left + shown.right) * 0.5f;
        EXPECT_GT(middle, model.left);
        EXPECT_LT(middle, model.right);
        EXPECT_GE(shown.left, 0.0f);
        EXPECT_LE(shown.right, width);
        EXPECT_GE(shown.bottom, 0.0f);
        EXPECT_LE(shown.top, height * (1.0f - 64.0f / 1920.0f) + 0.5f) << "clear of the notch";
        ++checked;
    }
    EXPECT_GE(checked, 10) << "castles, towers and both waves";
}

INSTANTIATE_TEST_SUITE_P(Portrait, HealthBarPlacement,
                         ::testing::Values(Screen{540, 960}, Screen{1080, 1920}), [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
