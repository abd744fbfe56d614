/*
 * Samples the emission color of a lamp while it blinks between two colors, at times where the
 * expected value is easy to work out. Frames of 0.25 s reach those times exactly, and the frame
 * counts add up from one sample to the next.
 */
#include "zelk/gameplay/basic/HDRColorBlink.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineTest.h"

using namespace engine;
using ZELK::HDRColorBlink;

namespace {
class Blink : public EngineTest {
protected:
    ApplicationOptions Options() override {
        ApplicationOptions o;
        o.frameStep = 0.25;
        return o;
    }
};
}  // namespace

TEST_F(Blink, EmissionIsHighAtEveryPeriodStartAndLowAtItsMiddle) {
    auto* lamp = GameObject::Create("Lamp")->AddComponent<MeshRenderer>();
    auto* blink = GameObject::Create("Blink")->AddComponent<HDRColorBlink>();
    blink->renderers = {lamp};
    blink->highColor = {4, 2, 0, 1};
    blink->lowColor = {0, 0, 0, 1};
    struct Sample {
        int frames;  // frames of 0.25 s to the sample
        float time;
        float red;
    };
    // The period is 2 s: red is 4 at 2 s and 4 s, 0 at 1 s and 3 s, and halfway, 2, at 1.5 s. Each
    // frame count starts from the sample before, so 4 + 2 frames lead to 1.5 s.
    for (const Sample& s :
         {Sample{4, 1, 0}, Sample{2, 1.5f, 2}, Sample{2, 2, 4}, Sample{4, 3, 0}, Sample{4, 4, 4}}) {
        Frames(s.frames);
        ASSERT_FLOAT_EQ(Time::time(), s.time);
        EXPECT_FLOAT_EQ(lamp->material()->emissionColor.r, s.red) << "at " << s.time << " s";
        // The high color has half as much green as red and the low color has none of either, so
        // the ratio holds throughout the blend.
        EXPECT_FLOAT_EQ(lamp->material()->emissionColor.g, s.red / 2);
    }
}
