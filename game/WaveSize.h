#pragma once
#include "engine/core/Limit.h"

// One wave override: x melee and y ranged minions.
struct WaveSize {
    int x = 0;
    int y = 0;
    template <class V>
    void Fields(V& v) {
        v("x", x, engine::Limit(0, 200));
        v("y", y, engine::Limit(0, 200));
    }
};
