#pragma once
#include <vector>
#include "engine/core/Limit.h"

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
        v("XPReductionFactorAI", XPReductionFactorAI, engine::Limit(0, 1000));
        v("DamageReductionFactorAI", DamageReductionFactorAI, engine::Limit(0, 1000));
        v("blues", blues, engine::Limit(0, 8));
        v("reds", reds, engine::Limit(0, 8));
    }
};
