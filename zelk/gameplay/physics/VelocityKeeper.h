#pragma once
#include "engine/core/Math.h"

namespace ZELK {

// A velocity with inertia, owned by its user and updated once a frame: input accelerates it up to
// maxSpeed, and it slows by `decceleration` every second until it stops.
class VelocityKeeper {
public:
    float maxInput = 1;          // input length that counts as full input [> 0]
    float inputGain = 1;         // [units/s² at full input]
    float maxSpeed = 1;          // [units/s, >= 0]
    float decceleration = 0.5f;  // [units/s²], spelled as stored data names it
    engine::Vector3 velocity;

    template <class V>
    void Fields(V& v) {
        v("maxInput", maxInput);
        v("inputGain", inputGain);
        v("maxSpeed", maxSpeed);
        v("decceleration", decceleration);
        v("velocity", velocity);
    }

    // Slows down, then adds the input's push over the last frame; logs the change. Returns the velocity.
    engine::Vector3 UpdateWithAcceleration(engine::Vector3 travelInput);
    // Slows down over the last frame, to a stop at most. Returns the velocity.
    engine::Vector3 UpdateWithoutAcceleration();
};

}  // namespace ZELK
