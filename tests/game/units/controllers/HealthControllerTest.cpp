/*
 * Loads a real level, sends out a wave for each team and draws one offscreen frame, then checks in
 * pixels that health bars sit just above their units and inside the screen. Each check compares
 * two screen boxes projected through the main camera, one from the model's vertices and one from
 * the corners of the bar's rectangle. The view parameter sets the screen size and whether the
 * camera follows the hero. Order matters: the follow cameras are switched off before the first
 * frame, and bars are measured only after a frame has been drawn.
 */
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
#include "game/HeroCamera.h"
#include "game/MatchRunner.h"
#include "game/TeamController.h"
#include "game/units/controllers/HealthController.h"
#include "game/units/controllers/UnitController.h"
#include "game/units/controllers/UnitVisualController.h"
#include "support/EngineTest.h"
#include "zelk/assets/ui/scripts/HPBarChunked.h"

using namespace engine;

namespace {

// The edges start inverted, so the first point added sets all four. With no points the box stays
// inverted, its left edge far beyond its right.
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
    // The rectangle is local to the bar, so its corners go through the bar's transform before the
    // camera. All four are needed, because a tilted bar's extremes may lie on either diagonal.
    Rect r = bar.GetComponent<RectTransform>()->rect();
    for (float x : {r.xMin(), r.xMax()})
        for (float y : {r.yMin(), r.yMax()})
            box.Add(camera.WorldToScreenPoint(bar.transform().TransformPoint({x, y, 0})));
    return box;
}

struct View {
    int width, height;
    bool followHero;  // else the whole-field view
};

class HealthBarPlacement : public EngineTest, public ::testing::WithParamInterface<View> {
protected:
    // The application gets the same size as the offscreen window opened later, so projected points
    // and the test's width and height share one pixel scale.
    ApplicationOptions Options() override {
        ApplicationOptions o;
        o.screenWidth = GetParam().width;
        o.screenHeight = GetParam().height;
        return o;
    }
};

// The first main level with its heroes and a wave out beside each castle. The whole-field view
// shows every unit whole; following the hero, a bar shows inside the screen while any of its unit
// does, and above it while all of it does.
TEST_P(HealthBarPlacement, EveryBarSitsAboveItsUnitAndInsideTheScreen) {
    MatchRunner::Options level;
    level.levelIndex = 4;
    std::string error;
    ASSERT_TRUE(MatchRunner::Load(*app, level, &error)) << error;
    if (!GetParam().followHero)
        for (HeroCamera* follow : FindObjectsOfType<HeroCamera>()) follow->SetEnabled(false);
    Frames(1);
    for (auto& [id, team] : GameController::Instance()->teamControllers) team->SpawnCreeps();
    Frames(30);  // past the spawn pop
    // Bars are placed for drawn frames: draw one, as a headless screenshot does.
    WindowOptions w;
    w.offscreen = true;
    w.width = GetParam().width;
    w.height = GetParam().height;
    // Without a GL context no frame can be drawn and no bar placed, so the test is skipped instead
    // of failing.
    if (!RenderService::Current().OpenWindow(w, &error)) GTEST_SKIP() << "no offscreen GL context: " << error;
    Frames(1);

    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const float width = static_cast<float>(GetParam().width), height = static_cast<float>(GetParam().height);
    int above = 0, inside = 0;
    for (UnitController* unit : FindObjectsOfType<UnitController>()) {
        ZELK::HPBarChunked* bar = unit->healthCon ? unit->healthCon->healthBar.get() : nullptr;
        if (!unit->isAlive || !bar || !unit->visualCon) continue;
        SCOPED_TRACE(unit->gameObject().name);
        ScreenBox model = ModelOnScreen(*unit, *camera), shown = BarOnScreen(*bar, *camera);
        // An overlap test: a model that only touches the screen edge already counts as showing.
        bool shows = model.right >= 0 && model.left <= width && model.top >= 0 && model.bottom <= height;
        // All of it on screen, with room for its bar under the notch.
        float barHeight = shown.top - shown.bottom, notch = height * (1.0f - 64.0f / 1920.0f);
        // The strip kept free at the top scales with the screen: at height 960 the limit is 928.
        // Two bar heights must fit below it, so with a bar 10 pixels tall the model may reach 908
        // at most.
        bool whole = model.left >= 0 && model.right <= width && model.bottom >= 0 &&
                     model.top + 2 * barHeight <= notch;
        EXPECT_TRUE(whole || GetParam().followHero) << "the whole field is in view";
        if (whole) {
            EXPECT_GE(shown.bottom, model.top - 0.5f) << "the bar clears the model";
            // The gap may be at most about one bar height plus one percent of the screen. At
            // height 960, a bar 12 pixels tall must start less than 21.6 pixels above the model.
            EXPECT_LT(shown.bottom, model.top + (shown.top - shown.bottom) + 0.01f * height)
                << "and stays close";
            float middle = (shown.left + shown.right) * 0.5f;
            EXPECT_GT(middle, model.left);
            EXPECT_LT(middle, model.right);
            ++above;
        }
        // A unit cut off by the screen edge still needs its entire bar visible, so here the bar
        // may overlap the model.
        if (shows) {
            EXPECT_GE(shown.left, 0.0f);
            EXPECT_LE(shown.right, width);
            EXPECT_GE(shown.bottom, 0.0f);
            EXPECT_LE(shown.top, notch + 0.5f) << "clear of the notch";
            ++inside;
        }
    }
    // Without these minimum counts the loop would also pass if it found no units at all.
    EXPECT_GE(above, GetParam().followHero ? 3 : 10) << "castles, towers, heroes and both waves";
    EXPECT_GE(inside, above);
}

INSTANTIATE_TEST_SUITE_P(Portrait, HealthBarPlacement,
                         ::testing::Values(View{540, 960, false}, View{1080, 1920, false},
                                           View{540, 960, true}, View{1080, 1920, true}),
                         [](const auto& info) {
                             // The name must be unique and free of punctuation for the test
                             // framework, for example 540x960WholeField.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) +
                                    (info.param.followHero ? "FollowingTheHero" : "WholeField");
                         });

}  // namespace
