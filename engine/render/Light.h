#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A directional light shining along its object's forward, with the scene's ambient light. The first
// enabled light lights the scene; without one, the scene has a soft ambient light only.
class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1.0f;
    Color ambientColor{0.35f, 0.35f, 0.38f, 1.0f};
    bool shadows = true;
    float shadowStrength = 1.0f;  // 0..1

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("intensity", intensity);
        v("ambientColor", ambientColor);
        v("shadows", shadows);
        v("shadowStrength", shadowStrength);
    }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
