/*
 * Spins a tipped node by a quarter turn, once about its own y axis and once about the world's, and
 * compares where its forward and up directions end. The tilt is what makes the two spaces give
 * different results.
 */
#include "zelk/gameplay/basic/SpinController.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/EngineTest64.h"

using namespace engine;
using ZELK::SpinController;

namespace {
// The tolerance allows for the rounding that builds up over 64 small rotations.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}
}  // namespace

namespace {
class Spinning : public EngineTest64 {};
}  // namespace

TEST_F(Spinning, SpinTurnsAboutItsOwnAxesOrTheWorlds) {
    // Tipped back so that it faces up (its own up is world -z), then spun 90 degrees about y for 1 s.
    struct Case {
        Space space;
        Vector3 forward;
        Vector3 up;
    };
    // After the tilt, forward is (0, 1, 0) and up is (0, 0, -1). A spin about the node's own y
    // leaves up alone and swings forward to +x; a spin about the world's y leaves forward alone
    // and swings up to -x.
    for (const Case& c :
         {Case{Space::Self, {1, 0, 0}, {0, 0, -1}}, Case{Space::World, {0, 1, 0}, {-1, 0, 0}}}) {
        SCOPED_TRACE(EnumName(c.space));
        auto* node = GameObject::Create("Spinner");
        node->transform().SetEulerAngles({-90, 0, 0});
        auto* spin = node->AddComponent<SpinController>();
        spin->spinRate = {0, 90, 0};
        spin->space = c.space;
        Frames(64);
        ExpectNear(node->transform().forward(), c.forward);
        ExpectNear(node->transform().up(), c.up);
        DestroyImmediate(node);
    }
}
