/*
 * Tests the Camera component inside a running engine: which camera counts as the main one, and how
 * its point conversions follow the screen size. The first test changes tags, enabled flags and
 * active objects step by step, so each expectation depends on the steps before it. The second
 * compares the conversions with one another and with hand-worked values for a camera looking down.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using RenderComponents = EngineTest;

Camera* MakeCamera(const std::string& name) { return GameObject::Create(name)->AddComponent<Camera>(); }

TEST_F(RenderComponents, MainCameraPrefersTheTaggedOneThenTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera("first");
    Camera* second = MakeCamera("second");
    EXPECT_EQ(Camera::main(), first);
    second->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), second);
    // A disabled camera loses its claim even with the tag, so the untagged one takes over.
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The first camera's object is still inactive here, so once the second is destroyed nothing
    // qualifies.
    second->SetEnabled(true);
    DestroyImmediate(&second->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    first->gameObject().SetActive(true);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{first});
}

TEST_F(RenderComponents, CameraPointsUseTheScreenSize) {
    Camera* cam = MakeCamera("cam");
    cam->transform().SetPosition({0, 10, 0});
    cam->transform().SetRotation(Quaternion::Euler(90, 0, 0));  // looking straight down
    // The expected pixels below are halves of a 1080 by 1920 screen, so a different width stops
    // the test here.
    ASSERT_EQ(Screen::width(), 1080);
    Vector3 s = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(s.x, 540.0f, 1e-3f);
    EXPECT_NEAR(s.y, 960.0f, 1e-3f);
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);
    // Screen up is world +z for a camera looking down with no roll.
    EXPECT_GT(cam->WorldToScreenPoint({0, 0, 1}).y, 960.0f);

    Ray ray = cam->ScreenPointToRay({540, 960, 0});
    EXPECT_NEAR(ray.direction.y, -1.0f, 1e-5f);
    // The z of 10 is depth along the view. From a height of 10 looking down, that lands on the
    // plane y = 0 for any pixel.
    Vector3 w = cam->ScreenToWorldPoint({100, 300, 10});
    EXPECT_NEAR(w.y, 0.0f, 1e-4f);
    Vector3 back = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, 100.0f, 1e-2f);
    EXPECT_NEAR(back.y, 300.0f, 1e-2f);

    // The matrix gives homogeneous coordinates, so x and y become pixels only after dividing by w.
    Vector4 h = cam->worldToScreenMatrix() * Vector4(3, 0, 2, 1);
    Vector3 direct = cam->WorldToScreenPoint({3, 0, 2});
    EXPECT_NEAR(h.x / h.w, direct.x, 1e-2f);
    EXPECT_NEAR(h.y / h.w, direct.y, 1e-2f);
    Vector3 vp = cam->WorldToViewportPoint({0, 0, 0});
    EXPECT_NEAR(vp.x, 0.5f, 1e-5f);
}

}  // namespace
