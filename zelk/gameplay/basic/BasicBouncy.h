#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace ZELK {

// Bobs its node about the local position it starts at: p0 + amplitude × (offset + sin(2π × frequency ×
// now)) × 0.5, so with offset 0.5 it swings from −0.25 to +0.75 times the amplitude.
class BasicBouncy : public engine::Component {
public:
    float frequency = 1;                 // [cycles/s]
    engine::Vector3 amplitude{0, 1, 0};  // [local units]
    float offset = 0.5f;

    template <class V>
    void Fields(V& v) {
        v("frequency", frequency);
        v("amplitude", amplitude);
        v("offset", offset);
    }

    void Start() override;
    void Update() override;

private:
    engine::Vector3 startPosition_;
};

}  // namespace ZELK
