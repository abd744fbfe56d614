#include "zelk/gameplay/basic/HDRColorBlink.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"

namespace ZELK {

float HDRColorBlink::BlendAt(float time) const {
    float cycles = time / period;
    float phase = cycles - std::floor(cycles);
    return engine::Mathf::Clamp01(2 * (phase < 0.5f ? phase : 1 - phase));
}

void HDRColorBlink::Update() {
    float k = BlendAt(engine::Time::time());
    engine::Color c(
        highColor.r + k * (lowColor.r - highColor.r), highColor.g + k * (lowColor.g - highColor.g),
        highColor.b + k * (lowColor.b - highColor.b), highColor.a + k * (lowColor.a - highColor.a));
    for (const engine::Ref<engine::Renderer>& r : renderers)
        if (engine::Renderer* renderer = r.get()) renderer->material()->SetColor("_EmissionColor", c);
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::HDRColorBlink);
