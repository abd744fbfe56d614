#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Space.h"

namespace ZELK {

// Turns its node steadily, about the world's axes or its own.
class SpinController : public engine::Component {
public:
    engine::Vector3 spinRate{0, 1, 0};  // [degrees/s] as Euler angles
    engine::Space space = engine::Space::Self;

    template <class V>
    void Fields(V& v) {
        v("spinRate", spinRate);
        v("space", space);
    }

    void Update() override;
};

}  // namespace ZELK
