#pragma once
#include "engine/core/Asset.h"

namespace ZELK {

// One option of a ChanceKeeper: a template and its chance.
struct ElementChance {
    engine::PrefabRef element;
    float chance = 1;  // [>= 0] relative weight

    template <class V>
    void Fields(V& v) {
        v("element", element);
        v("chance", chance);
    }
};

}  // namespace ZELK
