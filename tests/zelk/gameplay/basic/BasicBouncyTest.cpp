/*
 * Follows a bobbing node through one full cycle and checks the lowest and highest points it
 * reaches. At 64 frames a second and a frequency of 1, the 64 frames make up exactly that cycle.
 */
#include "zelk/gameplay/basic/BasicBouncy.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "support/EngineTest64.h"

using namespace engine;
using ZELK::BasicBouncy;

namespace {
class Bouncing : public EngineTest64 {};
}  // namespace

TEST_F(Bouncing, WithOffsetHalfItSwingsFromAQuarterBelowToThreeQuartersAboveItsStart) {
    auto* node = GameObject::Create("Bob");
    node->transform().SetLocalPosition({1, 2, 3});
    auto* bob = node->AddComponent<BasicBouncy>();
    bob->frequency = 1;
    bob->amplitude = {0, 4, 0};
    // Both start far outside the range of the motion, so the first sample replaces them.
    float low = 100, high = -100;
    for (int i = 0; i < 64; ++i) {
        Frames(1);
        // Measured from the starting height of 2. An amplitude of 4 gives -1 to +3, so the node
        // itself moves between y = 1 and y = 5.
        float y = node->transform().localPosition().y - 2;
        low = std::min(low, y);
        high = std::max(high, y);
        EXPECT_FLOAT_EQ(node->transform().localPosition().x, 1);
    }
    EXPECT_NEAR(low, -0.25f * 4, 1e-4f);
    EXPECT_NEAR(high, 0.75f * 4, 1e-4f);
}
