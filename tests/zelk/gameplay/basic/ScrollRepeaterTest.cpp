/*
 * Checks a backdrop that scrolls towards negative x and jumps back after 100 units, and a scroller
 * that has no target. Steps of 0.25 are exact in binary floating point, which is why positions can
 * be compared for equality.
 */
#include "zelk/gameplay/basic/ScrollRepeater.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

using namespace engine;
using ZELK::ScrollRepeater;

namespace {
class Scroll : public EngineTest {
protected:
    ApplicationOptions Options() override {
        ApplicationOptions o;
        o.frameStep = 0.25;
        return o;
    }
};
}  // namespace

TEST_F(Scroll, ItMovesOneUnitASecondAndJumpsBackAHundredOnceThatFarAway) {
    auto* backdrop = GameObject::Create("Backdrop");
    backdrop->transform().SetPosition({5, 1, 0});
    auto* scroll = GameObject::Create("Scroll")->AddComponent<ScrollRepeater>();
    scroll->scrollTarget = &backdrop->transform();
    Frames(8);
    EXPECT_EQ(backdrop->transform().position(), Vector3(3, 1, 0));
    // With the first 8 frames this makes 400, or 100 s: 5 - 100 = -95. The jump needs a distance
    // greater than 100.
    Frames(392);
    EXPECT_EQ(backdrop->transform().position(), Vector3(-95, 1, 0)) << "exactly 100 away: not yet";
    // One more step with the jump back of 100 gives -95 - 0.25 + 100 = 4.75, so the step is not
    // lost in the jump.
    Frames(1);
    EXPECT_EQ(backdrop->transform().position(), Vector3(4.75f, 1, 0));
}

TEST_F(Scroll, WithoutATargetNothingHappens) {
    auto* scroll = GameObject::Create("Scroll")->AddComponent<ScrollRepeater>();
    Frames(3);
    EXPECT_EQ(scroll->displacement, Vector3::zero());
}
