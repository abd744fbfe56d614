/*
 * Plays presses frame by frame into a swipe recogniser and records the directions it announces. A
 * press becomes a swipe when it moves far enough in time, and is written off with one warning when
 * it stays short of that for too long. Either outcome is final until the button is released, and a
 * release while undecided drops the press without a word.
 */
#include "zelk/gameplay/input_recognition/InputManager.h"

#include <gmock/gmock.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "zelk/fixtures/PointerInput.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ZELK::Dir;
using ZELK::InputManager;

namespace {
class Swipes : public PointerInput {
protected:
    InputManager* NewRecogniser() {
        auto* m = GameObject::Create("Swipes")->AddComponent<InputManager>();
        m->onSwipe.Add([this](Dir d) { swipes.push_back(d); });
        return m;
    }
    std::vector<Dir> swipes;
};
}  // namespace

TEST_F(Swipes, AQuickFlickIsClassifiedByItsLongerAxis) {
    struct Case {
        Vector2 move;
        std::vector<Dir> expected;
    };
    // Equal axes count as vertical, so (15,15) is UP. Distance is measured along the straight
    // line: (13,-13) is about 18.4 pixels long and passes the threshold of 18, while (17,0) does
    // not.
    const std::vector<Case> cases = {
        {{20, 0}, {Dir::RIGHT}}, {{-20, 3}, {Dir::LEFT}},   {{2, 19}, {Dir::UP}},     {{0, -30}, {Dir::DOWN}},
        {{15, 15}, {Dir::UP}},   {{-15, -15}, {Dir::DOWN}}, {{13, -13}, {Dir::DOWN}}, {{17, 0}, {}},
    };
    InputManager* m = NewRecogniser();
    EXPECT_FLOAT_EQ(m->confirmationPixCount, 18);
    for (const Case& c : cases) {
        swipes.clear();
        // Ends the previous case's press, without which the next Hold would continue a gesture
        // that is already decided.
        Release(500, 500);
        Hold(500, 500);
        // Half of any move in the table is at most 15 pixels, so the decision falls on the last
        // sample.
        Hold(500 + c.move.x / 2, 500 + c.move.y / 2);
        Hold(500 + c.move.x, 500 + c.move.y);
        EXPECT_EQ(swipes, c.expected) << "move " << c.move.x << "," << c.move.y;
    }
    EXPECT_THAT(log.Texts(LogLevel::Warning), IsEmpty());
}

TEST_F(Swipes, OnePressGivesAtMostOneSwipe) {
    NewRecogniser();
    Hold(500, 500);
    for (float x : {530.0f, 560.0f, 560.0f, 560.0f}) Hold(x, 500);
    // 200 pixels downwards would be a swipe in a new press, but this one has already given RIGHT.
    Hold(560, 300);
    EXPECT_THAT(swipes, ElementsAre(Dir::RIGHT));
}

TEST_F(Swipes, APressHeldStillTooLongIsUnrecognisedOnceAndNeverASwipe) {
    NewRecogniser();
    Hold(500, 500);
    for (int i = 0; i < 19; ++i) Hold(500, 505);
    EXPECT_THAT(log.Texts(LogLevel::Warning), IsEmpty()) << "0.38 s after the press: still undecided";
    // 24 still frames of 0.02 s make 0.48 s, so the limit lies between 0.38 s and that. The long
    // moves below come too late to count.
    for (int i = 0; i < 5; ++i) Hold(500, 505);
    EXPECT_THAT(log.Texts(LogLevel::Warning), ElementsAre("UnrecognizedInput"));
    Hold(800, 505);
    Hold(900, 505);
    EXPECT_THAT(swipes, IsEmpty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "UnrecognizedInput"), 1);
}

TEST_F(Swipes, AReleaseDropsTheGestureAndTheTimeRunsOnGameTime) {
    NewRecogniser();
    Hold(500, 500);
    Release(505, 500);
    // 30 released frames last longer than the limit, which shows that the dropped press is no
    // longer being timed.
    for (int i = 0; i < 30; ++i) Release(505, 500);
    EXPECT_THAT(log.Texts(LogLevel::Warning), IsEmpty());

    Time::SetTimeScale(0);
    Hold(500, 500);
    for (int i = 0; i < 40; ++i) Hold(500, 505);
    EXPECT_THAT(log.Texts(LogLevel::Warning), IsEmpty()) << "paused: the press never runs out of time";
    // The press is still open after 40 paused frames, so moving 30 pixels across and 5 up
    // completes it as RIGHT.
    Hold(530, 505);
    EXPECT_THAT(swipes, ElementsAre(Dir::RIGHT));
}
