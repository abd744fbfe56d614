#pragma once
#include "engine/core/Asset.h"
#include "game/HeroSpawnData.h"

// A stored match-up.
class MatchUp : public engine::Asset {
public:
    HeroSpawnData spawndata;
    template <class V>
    void Fields(V& v) {
        v("spawndata", spawndata);
    }
};
