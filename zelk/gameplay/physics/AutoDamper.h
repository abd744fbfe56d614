#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ZELK {

class OverlapDetection;

// Brakes whatever floats inside the trigger beside it: every physics step the rigid body of each
// collider there keeps retainRate of its velocity (and, if asked, of its spin).
class AutoDamper : public engine::Component {
public:
    engine::Ref<OverlapDetection> ovDetect;  // the one beside it when not set
    float retainRate = 0.65f;                // [0..1] per physics step
    bool shouldDamp = true;
    bool shouldDampRotation = false;

    template <class V>
    void Fields(V& v) {
        v("ovDetect", ovDetect);
        v("retainRate", retainRate);
        v("shouldDamp", shouldDamp);
        v("shouldDampRotation", shouldDampRotation);
    }

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace ZELK
