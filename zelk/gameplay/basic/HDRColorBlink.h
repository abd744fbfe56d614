#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace ZELK {

// Pulses the emission of its renderers' own materials: highColor at the start of every period,
// lowColor at its middle, in straight lines between.
class HDRColorBlink : public engine::Component {
public:
    std::vector<engine::Ref<engine::Renderer>> renderers;
    engine::Color highColor = engine::Color::white();
    engine::Color lowColor = engine::Color::black();
    float period = 2;  // [s, > 0]

    template <class V>
    void Fields(V& v) {
        v("renderers", renderers);
        v("highColor", highColor);
        v("lowColor", lowColor);
        v("period", period);
    }

    // The blend from highColor (0) to lowColor (1) at a time.
    float BlendAt(float time) const;
    void Update() override;
};

}  // namespace ZELK
