#pragma once

// One wave override: x melee and y ranged minions.
struct WaveSize {
    int x = 0;
    int y = 0;
    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("y", y);
    }
};
