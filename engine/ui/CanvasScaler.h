#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Scales a screen overlay canvas so that its height in canvas units is the reference height,
// whatever the screen: screen pixels per canvas unit = screen height / reference height.
class CanvasScaler final : public Component {
public:
    Vector2 referenceResolution{800.0f, 600.0f};

    template <class V>
    void Fields(V& v) {
        v("referenceResolution", referenceResolution);
    }

    float scaleFactor() const;
};

}  // namespace engine
