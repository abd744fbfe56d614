/*
 * Builds the hero lists for a match. Decide prepares both the authored and the generated line-up
 * and then picks one, so the random draws happen even when the authored one is used.
 */
#include "game/LineUp.h"

#include "engine/core/Random.h"

namespace {
HeroID AnyHero() { return static_cast<HeroID>(engine::Random::Range(0, 3)); }
}  // namespace

int LineUp::MatchSize(int mainLevelIndex) {
    if (mainLevelIndex <= 2) return 1;
    if (mainLevelIndex <= 7) return 2;
    return 3;
}

HeroSpawnData LineUp::Generated(int matchSize, HeroID player) {
    HeroSpawnData g;
    g.XPReductionFactorAI = kGeneratedXPReduction;
    g.DamageReductionFactorAI = kGeneratedDamageReduction;
    for (int k = 0; k < matchSize; ++k) {
        g.reds.push_back(AnyHero());
        g.blues.push_back(k == 0 ? player : AnyHero());
    }
    return g;
}

HeroSpawnData LineUp::Decide(HeroSpawnData authored, int mainLevelIndex, int authoredCount, HeroID player) {
    HeroSpawnData generated = Generated(MatchSize(mainLevelIndex), player);
    if (!authored.blues.empty()) authored.blues[0] = player;
    // With 4 authored match-ups, level index 4 still uses the authored one and 5 the generated
    // one.
    return authoredCount < mainLevelIndex ? generated : authored;
}
