#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

namespace ZELK {

// Fires the first sub-emitter of a particle effect every so often along the way its node travels, at
// distances scattered around distanceInterval; at most once a frame.
class SubEmitintervalController : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> ps;
    float distanceInterval = 0.1f;  // [world units, > 0]
    float deviation = 0.15f;        // [fraction, 0..1] of the interval each draw may stray

    template <class V>
    void Fields(V& v) {
        v("ps", ps);
        v("distanceInterval", distanceInterval);
        v("deviation", deviation);
    }

    bool isInit = false;
    float travelled() const { return travelled_; }
    float nextInterval() const { return nextInterval_; }

    void Awake() override;
    void Update() override;

private:
    engine::Vector3 lastPosition_;
    float travelled_ = 0;
    float nextInterval_ = 0;
};

}  // namespace ZELK
