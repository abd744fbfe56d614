#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <random>

using engine::Quaternion;
using engine::Vector3;

namespace {
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

// Simulation results depend on every bit of these, and a run must replay the same on every build.
TEST(QuaternionArithmetic, ProductsAndRotatedVectorsMatchGlmBitForBit) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> any(-2.0f, 2.0f);
    for (int i = 0; i < 2000; ++i) {
        Quaternion a{any(rng), any(rng), any(rng), any(rng)};
        Quaternion b{any(rng), any(rng), any(rng), any(rng)};
        Vector3 v{any(rng), any(rng), any(rng)};
        glm::quat ga(a.w, a.x, a.y, a.z), gb(b.w, b.x, b.y, b.z);
        glm::quat gp = ga * gb;
        Quaternion p = a * b;
        ASSERT_TRUE(SameBits(p.x, gp.x) && SameBits(p.y, gp.y) && SameBits(p.z, gp.z) && SameBits(p.w, gp.w))
            << i;
        glm::vec3 gr = ga * glm::vec3(v.x, v.y, v.z);
        Vector3 r = a * v;
        ASSERT_TRUE(SameBits(r.x, gr.x) && SameBits(r.y, gr.y) && SameBits(r.z, gr.z)) << i;
    }
}

TEST(QuaternionArithmetic, NormalizingGivesUnitLengthAndLeavesAUnitQuaternionAsItIs) {
    Quaternion q = Quaternion{1, 2, 3, 4}.normalized();
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6f);
    EXPECT_EQ(Quaternion::identity().normalized(), Quaternion::identity());
    EXPECT_EQ((Quaternion{0, 0, 0, 0}).normalized(), Quaternion::identity()) << "no direction: no turn";
}

// Euler angles with zeros of either sign, and turns about one axis or several, all as three angle-axis
// turns composed y, x, z would give them.
TEST(QuaternionArithmetic, EulerMatchesThreeAngleAxisTurnsBitForBit) {
    const float angles[] = {0.0f, -0.0f, 4.0f, -3.5f, 90.0f, 181.0f};
    auto turn = [](float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); };
    for (float x : angles)
        for (float y : angles)
            for (float z : angles) {
                const glm::quat want =
                    turn(y, glm::vec3(0, 1, 0)) * turn(x, glm::vec3(1, 0, 0)) * turn(z, glm::vec3(0, 0, 1));
                const Quaternion got = Quaternion::Euler(x, y, z);
                EXPECT_TRUE(SameBits(got.x, want.x) && SameBits(got.y, want.y) && SameBits(got.z, want.z) &&
                            SameBits(got.w, want.w))
                    << x << ", " << y << ", " << z;
            }
}
