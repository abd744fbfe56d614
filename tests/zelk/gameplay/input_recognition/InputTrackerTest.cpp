/*
 * Tests a marker image that follows the pointer while the game is in play and swaps its picture
 * with the button. The tracker takes a pixel position, converts it to canvas units measured from
 * the centre, and writes it to the marker. Its visibility follows GameStateManager, so the first
 * test runs frames in two states. The last test loads another scene to show that a single tracker
 * persists.
 */
#include "zelk/gameplay/input_recognition/InputTracker.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "zelk/fixtures/PointerScene.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

using namespace engine;
using ZELK::GameState;
using ZELK::GameStateManager;
using ZELK::InputTracker;

namespace {
class Tracker : public PointerScene {
protected:
    void SetUp() override {
        // Set ahead of the base set-up so that the scene is built with this folder for its
        // pictures and scene files.
        assetDir = std::string(LANESIEGE_TESTS_DIR) + "/zelk/fixtures/assets";
        PointerScene::SetUp();
    }
    InputTracker* NewTracker() { return NewTracker(canvas); }
    // The marker goes under the given parent, or at the top level for null. The tracker has an
    // object of its own, apart from the marker it moves and hides.
    InputTracker* NewTracker(Transform* parent) {
        auto* marker = GameObject::Create("Marker", parent);
        auto* rect = marker->AddComponent<RectTransform>();
        auto* image = marker->AddComponent<Image>();
        auto* tracker = GameObject::Create("Tracker")->AddComponent<InputTracker>();
        tracker->canvasScaler = scaler;
        tracker->target = rect;
        tracker->targetImage = image;
        tracker->clickedSprite = PictureRef("pictures/clicked.png");
        tracker->releaasedSprite = PictureRef("pictures/released.png");
        return tracker;
    }
};
}  // namespace

TEST_F(Tracker, TheMarkerShowsOnlyInPlayUnderThePointerWithThePressedPicture) {
    GameObject::Create("State")->AddComponent<GameStateManager>();
    InputTracker* tracker = NewTracker();
    Hold(540, 1200);
    ASSERT_EQ(GameStateManager::State(), GameState::ReadyUp);
    EXPECT_FALSE(tracker->target->gameObject().activeSelf());
    // This is a request, so a frame has to run before the new state can be relied on.
    GameStateManager::RequestSwitch(GameState::Game);
    Hold(540, 1200);
    ASSERT_EQ(GameStateManager::State(), GameState::Game);
    EXPECT_TRUE(tracker->target->gameObject().activeSelf());
    // The centre of the 1080 x 1920 screen is the origin: 540 - 540 = 0 and 1200 - 960 = 240.
    EXPECT_EQ(tracker->target->anchoredPosition(), Vector2(0, 240));
    EXPECT_EQ(tracker->targetImage->picture.path(), "pictures/clicked.png");
    Release(0, 0);
    EXPECT_EQ(tracker->target->anchoredPosition(), Vector2(-540, -960));
    EXPECT_EQ(tracker->targetImage->picture.path(), "pictures/released.png");
}

TEST_F(Tracker, ConvertsPixelsToCentredCanvasUnits) {
    scaler->referenceResolution = {540, 960};  // half a canvas unit per pixel
    InputTracker* tracker = NewTracker();
    Frames(1);
    // x is 1080 / 2 - 270 = 270 and y is 0 - 480 = -480. The z of 5 has no effect.
    EXPECT_EQ(tracker->ConvertMouseSpaceToUISpace({1080, 0, 5}), Vector2(270, -480));
}

TEST_F(Tracker, OneTrackerSurvivesSceneLoadsAndALaterOneRemovesItself) {
    InputTracker* first = NewTracker();
    Frames(1);
    ASSERT_TRUE(SceneManager::LoadSceneFileNow("scenes/empty.json"));
    // A Ref tests false once its object is destroyed, which a raw pointer could not reveal.
    Ref<InputTracker> kept = first;
    ASSERT_TRUE(kept);
    // NewTracker copies this pointer into the new tracker, so it has to be cleared before the call
    // below.
    scaler = nullptr;  // went with the first scene
    Ref<InputTracker> second = NewTracker(nullptr);
    Frames(1);
    EXPECT_FALSE(second) << "its object is destroyed on its first frame";
    EXPECT_EQ(InputTracker::Instance(), first);
}
