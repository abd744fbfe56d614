#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace ZELK {

// Scrolls a target node at a steady velocity from where it started, jumping back by repeatLength
// whenever it has gone that far, for endless backdrops.
class ScrollRepeater : public engine::Component {
public:
    engine::Vector3 scrollVelocity{-1, 0, 0};  // [world units/s]
    float repeatLength = 100;                  // [world units, > 0]
    engine::Ref<engine::Transform> scrollTarget;
    // Working state, shown among the settings but not meant to be set.
    engine::Vector3 displacement;
    engine::Vector3 initialPosition;

    template <class V>
    void Fields(V& v) {
        v("scrollVelocity", scrollVelocity);
        v("repeatLength", repeatLength);
        v("scrollTarget", scrollTarget);
    }

    void Start() override;
    void Update() override;
};

}  // namespace ZELK
