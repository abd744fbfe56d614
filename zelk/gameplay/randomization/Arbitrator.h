#pragma once
#include <vector>

#include "zelk/gameplay/randomization/SpawnPriority.h"

namespace ZELK {

// Picks what to spawn next: the first candidate below its minimum presence wins outright, the others
// (those not out of stock and not too many already) are drawn by probability. Its one weighted list is
// shared and refilled on every selection; it lives for one Application. Main thread only.
class Arbitrator {
public:
    // The chosen candidate, with its presence and spawn count raised by 1; none (and nothing counted)
    // when no candidate may spawn. Points into `priorities`.
    static SpawnPriority* GetSpawnSelection(std::vector<SpawnPriority>& priorities);

private:
    static const bool resetRegistered_;
};

}  // namespace ZELK
