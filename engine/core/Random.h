#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// The single global generator (Xorshift128). Reseeded by each Application.
class Random {
public:
    static void InitState(uint32_t seed);
    // Float in [min, max], both bounds included.
    static float Range(float min, float max);
    // Integer in [min, max): the upper bound is excluded; returns min when max <= min.
    static int Range(int min, int max);
    static float value();  // [0, 1], both included
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static uint32_t NextUInt();

    struct State {
        uint32_t x, y, z, w;
    };
    static State state();
    static void SetState(State s);
};

}  // namespace engine
