#pragma once
#include <vector>

#include "game/HeroID.h"

// The line-up of a match: heroes per team and the handicap factors of computer heroes.
struct HeroSpawnData {
    float XPReductionFactorAI = 0.7f;
    float DamageReductionFactorAI = 1.0f;
    std::vector<HeroID> blues;  // the first is the player's hero
    std::vector<HeroID> reds;

    HeroSpawnData() = default;
    // A copy with lists of its own, so that the stored match-up is never changed.
    HeroSpawnData(const HeroSpawnData& source) = default;
    HeroSpawnData& operator=(const HeroSpawnData&) = default;

    template <class V>
    void Fields(V& v) {
        v("XPReductionFactorAI", XPReductionFactorAI);
        v("DamageReductionFactorAI", DamageReductionFactorAI);
        v("blues", blues);
        v("reds", reds);
    }
};
