#pragma once
#include "engine/core/Asset.h"

namespace ZELK {

// One candidate of an Arbitrator: what would be spawned, its weight and its presence limits.
struct SpawnPriority {
    engine::PrefabRef item;
    float probability = 0;  // [>= 0] weight in the draw
    int minPresence = 0;    // while fewer than this are present, the candidate wins outright
    int maxPrseence =
        0;             // above 0: no more than this many present at once (name kept as stored data spells it)
    int maxSpawn = 0;  // above 0: no more than this many spawned in all
    int currentPresence = 0;  // raised when chosen; the owner lowers it when one goes away
    int totalSpawn = 0;       // chosen in all

    template <class V>
    void Fields(V& v) {
        v("item", item);
        v("probability", probability);
        v("minPresence", minPresence);
        v("maxPrseence", maxPrseence);
        v("maxSpawn", maxSpawn);
        v("currentPresence", currentPresence);
        v("totalSpawn", totalSpawn);
    }

    bool IsPresenceBelowNeededStockLevel() const { return currentPresence < minPresence; }
    bool IsOutOfStock() const { return maxSpawn > 0 && totalSpawn >= maxSpawn; }
    bool IsTooManyAlready() const { return maxPrseence > 0 && currentPresence >= maxPrseence; }
};

}  // namespace ZELK
